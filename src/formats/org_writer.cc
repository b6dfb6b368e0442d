#include "formats/org_writer.h"

#include <string>

#include "base/cp437.h"
#include "formats/org_reader.h"

namespace morvel {

namespace {

constexpr std::string_view ZeroWidthSpace = "\u200b";

// True when a paragraph line beginning like `text` would be read as something else: a headline,
// an item, a keyword, a comment, a drawer, a table, or a paragraph of blanks.
bool needsEscape(std::string_view text) {
  if (text.empty()) return true;
  const char c = text[0];
  return (c >= '0' && c <= '9') || std::string_view(" *#:|-+").find(c) != std::string_view::npos;
}

}  // namespace

void OrgWriter::putText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // No emphasis opens behind a zero-width space.
    if (opensEmphasis(text, i)) out += ZeroWidthSpace;
    out += cp437Glyph(static_cast<uint8_t>(text[i]));
    if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '[') out += ZeroWidthSpace;
  }
  put(out);
}

void OrgWriter::write(int level, std::string_view text) {
  const bool first = !started_;
  started_ = true;
  if (level > 0) {
    put(std::string(static_cast<size_t>(level), '*'));
    put(" ");
    putText(text);
    put("\n");
    afterParagraph_ = false;
    return;
  }
  if (first && !text.empty() && text[0] != ' ') {
    put("#+TITLE: ");
    putText(text);
    put("\n");
    return;
  }
  // A blank line keeps it from joining the paragraph before.
  if (afterParagraph_) put("\n");
  if (needsEscape(text)) put(ZeroWidthSpace);
  putText(text);
  put("\n");
  afterParagraph_ = true;
}

}  // namespace morvel
