#include "formats/markdown_reader.h"

#include <cmark.h>

#include <algorithm>

#include "base/error_condition.h"
#include "formats/heading_text.h"
#include "formats/utf8_check.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "MarkdownReader.read";
constexpr const char* NextOperation = "MarkdownReader.nextHeading";
constexpr size_t BlockBytes = 64 * 1024;

struct ParserDeleter {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};

// The text of a heading's or a paragraph's inlines as a reader sees it: literal text and code,
// a line break as a blank, the text of emphasis, links and images; inline HTML is not seen.
void appendInlineText(cmark_node* block, std::string& out) {
  cmark_iter* iter = cmark_iter_new(block);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        out += cmark_node_get_literal(node);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        out += ' ';
        break;
      default:
        break;
    }
  }
  cmark_iter_free(iter);
}

}  // namespace

MarkdownReader::MarkdownReader(std::unique_ptr<InputFile> file, ReadNotes& notes) : notes_(notes) {
  std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  if (!parser) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
  Utf8Check check;
  std::string block(BlockBytes, '\0');
  for (;;) {
    const size_t got = file->read(block.data(), block.size());
    if (got == 0) break;
    if (!check.feed(block.data(), got)) {
      throw ErrorCondition(cond::DiskMediaError, ReadOperation, check.line(), "not UTF-8");
    }
    cmark_parser_feed(parser.get(), block.data(), got);
  }
  if (!check.complete()) {
    throw ErrorCondition(cond::DiskMediaError, ReadOperation, check.line(), "not UTF-8");
  }
  document_ = cmark_parser_finish(parser.get());
  if (document_ == nullptr) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
  next_ = cmark_node_first_child(document_);
}

MarkdownReader::~MarkdownReader() {
  if (document_ != nullptr) cmark_node_free(document_);
}

void MarkdownReader::pushListsOf(cmark_node* item, int level) {
  const size_t below = items_.size();
  for (cmark_node* block = cmark_node_first_child(item); block != nullptr;
       block = cmark_node_next(block)) {
    if (cmark_node_get_type(block) == CMARK_NODE_LIST) {
      items_.push_back({cmark_node_first_child(block), level});
    }
  }
  // The first list on top, so that it is visited first.
  std::reverse(items_.begin() + static_cast<std::ptrdiff_t>(below), items_.end());
}

void MarkdownReader::take(cmark_node* block, int level, HeadingRecord& heading) {
  text_.clear();
  appendInlineText(block, text_);
  heading.level = static_cast<int16_t>(level);
  heading.text.clear();
  appendHeadingText(text_, heading.text, notes_);
  limitHeadingText(heading.text, notes_);
}

bool MarkdownReader::nextHeading(HeadingRecord& heading) {
  for (;;) {
    if (!items_.empty()) {
      Items& items = items_.back();
      cmark_node* item = items.item;
      if (item == nullptr) {
        items_.pop_back();
        continue;
      }
      const int level = items.level;
      items.item = cmark_node_next(item);
      if (level > MaxFormatLevel) {
        throw ErrorCondition(cond::IllegalFunctionCall, NextOperation,
                             cmark_node_get_start_line(item), "a level past 99");
      }
      pushListsOf(item, level + 1);
      cmark_node* first = cmark_node_first_child(item);
      const cmark_node_type type = first != nullptr ? cmark_node_get_type(first) : CMARK_NODE_NONE;
      if (type == CMARK_NODE_LIST) continue;  // a level with no heading of its own
      if (type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) {
        take(first, level, heading);
      } else {
        // An empty item, or one that opens with a block that has no inline text.
        heading.level = static_cast<int16_t>(level);
        heading.text.clear();
      }
      return true;
    }
    if (next_ == nullptr) return false;
    cmark_node* block = next_;
    next_ = cmark_node_next(block);
    switch (cmark_node_get_type(block)) {
      case CMARK_NODE_HEADING:
        base_ = cmark_node_get_heading_level(block);
        take(block, base_, heading);
        return true;
      case CMARK_NODE_PARAGRAPH:
        take(block, 0, heading);
        return true;
      case CMARK_NODE_LIST:
        items_.push_back({cmark_node_first_child(block), base_ + 1});
        break;
      default:
        break;  // code, quotes, HTML and rules hold no heading
    }
  }
}

}  // namespace morvel
