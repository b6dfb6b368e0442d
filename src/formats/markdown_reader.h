// Outlines in CommonMark, read through cmark's node tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/read_notes.h"
#include "outline/heading_source.h"

struct cmark_node;

namespace morvel {

/// The headings of a CommonMark document: each heading at its level (# is 1); each list item
/// one level below the heading or item it stands under, its text that of its first paragraph
/// or heading (an item that opens with a list has no heading of its own, only deeper ones); each
/// paragraph of the document's top level a level-0 heading. What a block quote, a code block or
/// HTML holds is no heading. The document is parsed whole when the reader is made (links may
/// refer to definitions further on), so its memory is cmark's tree.
class MarkdownReader final : public HeadingSource {
 public:
  /// Reads and parses `file`; raises DiskMediaError naming the line where it is not UTF-8, and
  /// what reading raises.
  MarkdownReader(std::unique_ptr<InputFile> file, ReadNotes& notes);
  MarkdownReader(const MarkdownReader&) = delete;
  MarkdownReader& operator=(const MarkdownReader&) = delete;
  ~MarkdownReader() override;

  /// Raises IllegalFunctionCall, naming the line, for an item deeper than level 99.
  bool nextHeading(HeadingRecord& heading) override;

 private:
  /// The next items of a list to visit and the level they are at.
  struct Items {
    cmark_node* item;
    int level;
  };
  /// Pushes the lists among `item`'s blocks, the first on top, their items at `level`.
  void pushListsOf(cmark_node* item, int level);
  /// Sets `heading` to `level` and the inline text of `block`.
  void take(cmark_node* block, int level, HeadingRecord& heading);

  ReadNotes& notes_;
  cmark_node* document_ = nullptr;
  cmark_node* next_ = nullptr;  // the next block of the document's top level
  int base_ = 0;                // the level of the last heading of the top level
  std::vector<Items> items_;
  std::string text_;
};

}  // namespace morvel
