// Headings written as CommonMark.
#pragma once

#include "formats/outline_writer.h"

namespace morvel {

/// Levels 1 to 6 as ATX headings (# to ######); deeper levels as list items under the last of
/// them, a jump of more than one level down as items that open with the deeper one (`- - x`);
/// level 0 as a paragraph. Texts are escaped so that CommonMark reads them back as they are: the
/// characters of inline markup behind a backslash, what would begin a block at the start, and a
/// blank at either end as `&#32;`; an empty item or paragraph is an empty link, `[]()`.
class MarkdownWriter final : public OutlineWriter {
 public:
  explicit MarkdownWriter(OutputFile& file) : OutlineWriter(file) {}
  void write(int level, std::string_view text) override;

 private:
  enum class Last { Nothing, Block, Item };
  /// Writes `text` escaped; `emptyForm` stands for an empty text.
  void putText(std::string_view text, std::string_view emptyForm);

  Last last_ = Last::Nothing;
  int base_ = 0;   // the level of the last heading
  int depth_ = 0;  // the list depth of the last item below it
};

}  // namespace morvel
