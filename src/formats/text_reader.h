// Outlines as text: the .TLO's heading lines in UTF-8, with LF or CR LF line ends.
#pragma once

#include <memory>

#include "formats/read_notes.h"
#include "formats/utf8_lines.h"
#include "outline/heading_source.h"

namespace morvel {

/// Each line turned into code page 437 (appendHeadingText) and read by the .TLO's heading line
/// rule: the first line that is empty or does not begin with "." ends the outline.
class TextReader final : public HeadingSource {
 public:
  TextReader(std::unique_ptr<InputFile> file, ReadNotes& notes);
  bool nextHeading(HeadingRecord& heading) override;

 private:
  Utf8Lines lines_;
  ReadNotes& notes_;
  std::string line_;
  bool ended_ = false;
};

}  // namespace morvel
