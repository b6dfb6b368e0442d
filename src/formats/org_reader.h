// Outlines in Org, read by line.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_notes.h"
#include "formats/utf8_lines.h"
#include "outline/heading_source.h"

namespace morvel {

/// True when the character at `i` of the Org text `text` may open emphasis: a marker (* / _ = ~
/// +) at the start or after a blank or one of -('"{, before a character that is no blank.
bool opensEmphasis(std::string_view text, size_t i);

/// The headings of an Org file: each headline (stars and a blank at the start of its line) at
/// the level of its stars, its text all that follows that blank (TODO keywords and tags are
/// part of it); each plain list item (`- `, `+ `, `1. ` or `1) ` after its indent) one level
/// below the headline or the less indented item it stands under, lines indented under it
/// continuing its text; `#+TITLE:` and each paragraph (lines of other text up to a blank line or
/// another block) a level-0 heading. Other keywords, comments, blocks, drawers, tables and
/// fixed-width lines are no heading. In a text, a link is its description (or its target, when
/// it has none), emphasis its text, and a zero-width space, Org's escape, is nothing.
class OrgReader final : public HeadingSource {
 public:
  OrgReader(std::unique_ptr<InputFile> file, ReadNotes& notes);
  /// Raises DiskMediaError, naming the line, where the file is not UTF-8; IllegalFunctionCall,
  /// naming the line, for a heading deeper than level 99; and what reading the file raises.
  bool nextHeading(HeadingRecord& heading) override;

 private:
  enum class Pending { None, Paragraph, Item };
  /// Reads `line`, queueing what it ends or gives.
  void readLine(std::string_view line);
  /// Queues the paragraph or item being read, if any.
  void flush();
  /// Queues a heading of `level` and the Org text `text`, found on line `line`.
  void add(int level, std::string_view text, int64_t line);

  Utf8Lines lines_;
  ReadNotes& notes_;
  std::deque<HeadingRecord> ready_;
  int headline_ = 0;        // the level of the last headline
  std::vector<int> items_;  // the indents of the items open, the deepest last
  Pending pending_ = Pending::None;
  int pendingLevel_ = 0;
  int pendingIndent_ = 0;
  int64_t pendingLine_ = 0;
  std::string pendingText_;
  bool inBlock_ = false;   // between #+BEGIN_ and #+END_
  bool inDrawer_ = false;  // between :NAME: and :END:
};

}  // namespace morvel
