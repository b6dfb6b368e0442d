// Writing an outline's headings in a format: the .TLO, or another program's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/file_system.h"
#include "formats/outline_format.h"
#include "formats/read_notes.h"

namespace morvel {

/// Writes headings, one at a time in outline order, to a file in one format, through a buffer
/// of its own. Reading the file back in that format gives the same headings (texts without
/// control codes; in a .TLO, what its lines hold).
class OutlineWriter {
 public:
  explicit OutlineWriter(OutputFile& file) : file_(file) {}
  OutlineWriter(const OutlineWriter&) = delete;
  OutlineWriter& operator=(const OutlineWriter&) = delete;
  virtual ~OutlineWriter() = default;

  /// Writes the heading of `level` (0 to 99) and `text` (code page 437 bytes). Raises what
  /// writing the file raises.
  virtual void write(int level, std::string_view text) = 0;
  /// Writes what ends the outline and everything still held. Raises as `write`.
  void finish();

 protected:
  /// What ends the format's outline (the closing tags of OPML).
  virtual void writeEnd() {}
  /// Appends `bytes` to the file's buffer, handing the buffer on when it is full.
  void put(std::string_view bytes);
  /// Appends `text` as UTF-8 (the code page's characters, control codes as their pictures).
  void putGlyphs(std::string_view text);

 private:
  OutputFile& file_;
  std::string buffer_;
};

/// A writer of `format` to `file`; a text cut to fit a .TLO line is counted in `notes.cut`.
std::unique_ptr<OutlineWriter> makeOutlineWriter(OutlineFormat format, OutputFile& file,
                                                 ReadNotes& notes);

}  // namespace morvel
