// Headings written as OPML 2.0.
#pragma once

#include "formats/outline_writer.h"

namespace morvel {

/// A level-0 heading first in the outline as the head's title; then each heading as an
/// `<outline>` at the depth of its level, a jump of more than one level down kept by empty
/// outlines between (outlines without text); any other level-0 heading as an outline marked
/// `_level="0"` inside the one before it.
class OpmlWriter final : public OutlineWriter {
 public:
  explicit OpmlWriter(OutputFile& file) : OutlineWriter(file) {}
  void write(int level, std::string_view text) override;

 private:
  void writeEnd() override;
  /// Writes the XML declaration and the head, with `title` when there is one.
  void start(const std::string_view* title);
  /// Closes the outlines open down to `depth`.
  void closeTo(int depth);
  /// Ends the start tag of the outline begun last: it gets what follows inside it.
  void openPending();
  void putIndent(int depth);
  /// Writes `text` as UTF-8 with the characters XML reserves as references.
  void putEscaped(std::string_view text);

  bool started_ = false;
  int open_ = 0;          // the outlines open
  bool pending_ = false;  // the last outline's start tag is not yet ended
};

}  // namespace morvel
