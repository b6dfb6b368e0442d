// Reading and writing outlines of every format in memory, for the format tests.
#pragma once

#include <string>
#include <vector>

#include "base/error_condition.h"
#include "formats/format_readers.h"
#include "formats/outline_writer.h"
#include "outline/outline_reader.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"

namespace morvel::testing {

/// An output file that keeps its bytes.
struct StringFile final : OutputFile {
  void write(const char* data, size_t size) override { bytes.append(data, size); }
  void close() override {}
  std::string bytes;
};

/// Headings as `{level, text}`, in outline order.
using Headings = std::vector<HeadingRecord>;

inline bool sameHeading(const HeadingRecord& a, const HeadingRecord& b) {
  return a.level == b.level && a.text == b.text;
}

/// The headings as one line each, "level|text|", for failure messages.
inline std::string describe(const Headings& headings) {
  std::string text;
  for (const HeadingRecord& h : headings) text += std::to_string(h.level) + "|" + h.text + "|\n";
  return text;
}

/// The headings of `bytes` read in `format` (the .TLO by the reader itself), with the counts
/// of what reading changed in `notes`. Raises what reading raises.
inline Headings readOutline(OutlineFormat format, const std::string& bytes,
                            ReadNotes* notes = nullptr) {
  MemoryFileSystem files;
  MemoryPrinterPorts ports{0};
  files.addFile(0, "X", bytes);
  ReadNotes own;
  OutlineReader reader(files, ports);
  reader.open("X", headingSourceMaker(format, notes != nullptr ? *notes : own));
  Headings headings;
  HeadingRecord heading;
  while (reader.nextHeading(heading)) headings.push_back(heading);
  return headings;
}

/// `headings` written in `format`.
inline std::string writeOutline(OutlineFormat format, const Headings& headings,
                                ReadNotes* notes = nullptr) {
  StringFile file;
  ReadNotes own;
  std::unique_ptr<OutlineWriter> writer =
      makeOutlineWriter(format, file, notes != nullptr ? *notes : own);
  for (const HeadingRecord& h : headings) writer->write(h.level, h.text);
  writer->finish();
  return file.bytes;
}

}  // namespace morvel::testing
