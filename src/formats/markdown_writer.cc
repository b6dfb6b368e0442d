#include "formats/markdown_writer.h"

#include <string>

#include "base/cp437.h"

namespace morvel {

namespace {

constexpr int DeepestHeading = 6;
constexpr std::string_view Blank = "&#32;";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that may open or close inline markup anywhere in a text.
bool isInlineMarkup(char c) {
  return std::string_view("\\`*_[]<>&#!").find(c) != std::string_view::npos;
}

// Characters that may begin a block at the start of a line.
bool beginsBlock(char c) { return std::string_view("-+=~>|:").find(c) != std::string_view::npos; }

}  // namespace

void MarkdownWriter::putText(std::string_view text, std::string_view emptyForm) {
  if (text.empty()) {
    put(emptyForm);
    return;
  }
  // The "." or ")" behind leading digits would make an ordered list item.
  size_t digits = 0;
  while (digits < text.size() && isDigit(text[digits])) ++digits;
  const size_t listMark =
      digits > 0 && digits < text.size() && (text[digits] == '.' || text[digits] == ')')
          ? digits
          : std::string_view::npos;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' && (i == 0 || i + 1 == text.size())) {
      out += Blank;
    } else if (isInlineMarkup(c) || (i == 0 && beginsBlock(c)) || i == listMark) {
      out += '\\';
      out += c;
    } else {
      out += cp437Glyph(static_cast<uint8_t>(c));
    }
  }
  put(out);
}

void MarkdownWriter::write(int level, std::string_view text) {
  if (level == 0 || level <= DeepestHeading) {
    if (last_ != Last::Nothing) put("\n");
    if (level == 0) {
      putText(text, "[]()");
    } else {
      put(std::string(static_cast<size_t>(level), '#'));
      if (!text.empty()) put(" ");
      putText(text, "");
      base_ = level;
    }
    put("\n");
    depth_ = 0;
    last_ = Last::Block;
    return;
  }
  if (last_ == Last::Block) put("\n");
  const int depth = level - base_;
  if (depth > depth_ + 1) {
    // Items that open with the next deeper one: levels without a heading of their own.
    put(std::string(static_cast<size_t>(2 * depth_), ' '));
    for (int d = depth_ + 1; d < depth; ++d) put("- ");
  } else {
    put(std::string(static_cast<size_t>(2 * (depth - 1)), ' '));
  }
  put("- ");
  putText(text, "[]()");
  put("\n");
  depth_ = depth;
  last_ = Last::Item;
}

}  // namespace morvel
