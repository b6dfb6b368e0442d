// Headings written as Org.
#pragma once

#include "formats/outline_writer.h"

namespace morvel {

/// Every level from 1 as a headline of as many stars; a level-0 heading first in the outline as
/// `#+TITLE:`, any other as a paragraph. Texts are kept as Org reads them back by a zero-width
/// space, Org's escape: inside "[[", before a character that would open emphasis, and in front
/// of a paragraph that would begin another block.
class OrgWriter final : public OutlineWriter {
 public:
  explicit OrgWriter(OutputFile& file) : OutlineWriter(file) {}
  void write(int level, std::string_view text) override;

 private:
  /// Writes `text` as UTF-8 with every "[[" broken.
  void putText(std::string_view text);

  bool started_ = false;
  bool afterParagraph_ = false;
};

}  // namespace morvel
