// Headings written as the .TLO's heading lines: ".NNNNNLL  text".
#pragma once

#include <cstdint>

#include "formats/outline_writer.h"

namespace morvel {

/// Each heading as one line: ".", its number in five digits, its level in two columns, two
/// blanks and its text. As a .TLO (Form::Tlo): code page 437 and CR LF, as the PC wrote them, the
/// text cut to the 244 bytes a line holds after its 10 (a line of 255 bytes ends the outline)
/// (counted in `notes.cut`); as text (Form::Text): UTF-8 and LF.
class HeadingLineWriter final : public OutlineWriter {
 public:
  enum class Form { Tlo, Text };
  HeadingLineWriter(OutputFile& file, Form form, ReadNotes& notes)
      : OutlineWriter(file), form_(form), notes_(notes) {}
  void write(int level, std::string_view text) override;

 private:
  Form form_;
  ReadNotes& notes_;
  uint32_t number_ = 0;
};

}  // namespace morvel
