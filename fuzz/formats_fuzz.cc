// The readers of other programs' formats on any file: each gives headings of levels 0 to 99
// whose texts hold at most 254 bytes and no control code, and ends, or raises 72 (a file not
// UTF-8, XML not well formed) or 5 (a level past 99) and nothing else; and the headings it gave,
// written in every format and read back, are the same headings.
//
// Input: one byte that chooses the format (text, markdown, org, opml), then the file's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "formats/format_readers.h"
#include "formats/outline_writer.h"
#include "outline/outline_reader.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"

namespace {

using morvel::HeadingRecord;
using morvel::OutlineFormat;

constexpr OutlineFormat Readers[] = {OutlineFormat::Text, OutlineFormat::Markdown,
                                     OutlineFormat::Org, OutlineFormat::Opml};
constexpr OutlineFormat Writers[] = {OutlineFormat::Tlo, OutlineFormat::Text,
                                     OutlineFormat::Markdown, OutlineFormat::Org,
                                     OutlineFormat::Opml};

[[noreturn]] void fail(const char* what, OutlineFormat format, size_t index) {
  std::fprintf(stderr, "%s (%s, heading %zu)\n", what,
               std::string(morvel::outlineFormatName(format)).c_str(), index);
  std::abort();
}

struct StringFile final : morvel::OutputFile {
  void write(const char* data, size_t size) override { bytes.append(data, size); }
  void close() override {}
  std::string bytes;
};

// The headings of `bytes` in `format`, up to the condition that ends them (its code, or 0).
std::vector<HeadingRecord> read(OutlineFormat format, const std::string& bytes, int& code) {
  morvel::testing::MemoryFileSystem files;
  morvel::testing::MemoryPrinterPorts ports(0);
  files.addFile(0, "IN", bytes);
  morvel::ReadNotes notes;
  morvel::OutlineReader reader(files, ports);
  std::vector<HeadingRecord> headings;
  code = 0;
  try {
    reader.open("IN", morvel::headingSourceMaker(format, notes));
    HeadingRecord heading;
    while (reader.nextHeading(heading)) headings.push_back(heading);
  } catch (const morvel::ErrorCondition& condition) {
    code = condition.code();
  }
  return headings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const OutlineFormat format = Readers[data[0] % 4];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  int code = 0;
  const std::vector<HeadingRecord> headings = read(format, bytes, code);
  if (code != 0 && code != morvel::cond::DiskMediaError &&
      code != morvel::cond::IllegalFunctionCall) {
    fail("a condition other than 5 and 72", format, headings.size());
  }
  for (size_t i = 0; i < headings.size(); ++i) {
    const HeadingRecord& h = headings[i];
    if (h.level < 0 || h.level > 99) fail("a level outside 0 to 99", format, i);
    if (h.text.size() > 254) fail("a text longer than 254 bytes", format, i);
    for (char c : h.text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) fail("a control code in a text", format, i);
    }
  }

  for (OutlineFormat writer : Writers) {
    StringFile file;
    morvel::ReadNotes notes;
    auto out = morvel::makeOutlineWriter(writer, file, notes);
    for (const HeadingRecord& h : headings) out->write(h.level, h.text);
    out->finish();
    // A .TLO line holds 244 bytes of text: a longer one comes back cut.
    if (writer == OutlineFormat::Tlo && notes.cut > 0) continue;
    int again = 0;
    const std::vector<HeadingRecord> back =
        read(writer == OutlineFormat::Tlo ? OutlineFormat::Tlo : writer, file.bytes, again);
    if (again != 0) fail("a condition reading what was written", writer, back.size());
    if (back.size() != headings.size()) fail("another number of headings", writer, back.size());
    for (size_t i = 0; i < back.size(); ++i) {
      if (back[i].level != headings[i].level || back[i].text != headings[i].text) {
        fail("another heading read back", writer, i);
      }
    }
  }
  return 0;
}
