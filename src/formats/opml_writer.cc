/*
 * Streams headings as nested XML, holding back only the end of the latest start tag, since the
 * next heading decides between `/>` and `>`. `open_` is the current nesting depth: a heading above
 * level 0 first closes down to its parent's depth, and the end of the outline closes down to 0.
 */
#include "formats/opml_writer.h"

#include <string>

#include "base/cp437.h"

namespace morvel {

void OpmlWriter::putEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += cp437Glyph(static_cast<uint8_t>(c));
    }
  }
  put(out);
}

void OpmlWriter::putIndent(int depth) { put(std::string(static_cast<size_t>(2 * depth + 2), ' ')); }

void OpmlWriter::start(const std::string_view* title) {
  started_ = true;
  put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n");
  if (title != nullptr) {
    put("    <title>");
    putEscaped(*title);
    put("</title>\n");
  }
  put("  </head>\n  <body>\n");
}

void OpmlWriter::openPending() {
  if (!pending_) return;
  put(">\n");
  pending_ = false;
}

void OpmlWriter::closeTo(int depth) {
  while (open_ > depth) {
    if (pending_) {
      put("/>\n");
      pending_ = false;
    } else {
      putIndent(open_);
      put("</outline>\n");
    }
    --open_;
  }
}

void OpmlWriter::write(int level, std::string_view text) {
  if (!started_) {
    start(level == 0 ? &text : nullptr);
    if (level == 0) return;
  }
  if (level == 0) {
    openPending();
    putIndent(open_ + 1);
    put("<outline text=\"");
    putEscaped(text);
    put("\" _level=\"0\"/>\n");
    return;
  }
  // Comes before openPending so that a sibling still pending ends in `/>`. From level 1 to 4
  // nothing closes here, and the loop below adds bare outlines at 2 and 3.
  closeTo(level - 1);
  openPending();
  while (open_ < level - 1) {
    putIndent(++open_);
    put("<outline>\n");
  }
  putIndent(++open_);
  put("<outline text=\"");
  putEscaped(text);
  put("\"");
  pending_ = true;
}

void OpmlWriter::writeEnd() {
  // An outline without headings still gets a head and an empty body.
  if (!started_) start(nullptr);
  closeTo(0);
  put("  </body>\n</opml>\n");
}

}  // namespace morvel
