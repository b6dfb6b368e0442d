/*
 * Converts UTF-8 into a heading's single-byte text and limits its length, tallying what is lost in
 * the caller's ReadNotes. The limit applies to converted bytes, so a text is appended first and
 * cut afterwards.
 */
#include "formats/heading_text.h"

#include "base/cp437.h"
#include "base/utf8.h"

namespace morvel {

void appendHeadingText(std::string_view utf8, std::string& out, ReadNotes& notes) {
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 32 && byte < 127) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      out.push_back(' ');
      ++i;
      continue;
    }
    // For "é" (C3 A9) this yields U+00E9, stored as the one byte 0x82, and i advances by 2.
    const Utf8Sequence sequence = decodeUtf8(utf8.substr(i));
    // cp437TypedByte gives no byte for a control code or its picture: a text never holds one.
    const int typed = sequence.valid && byte >= 128 ? cp437TypedByte(sequence.codePoint) : -1;
    if (typed >= 128) {
      out.push_back(static_cast<char>(typed));
    } else {
      out.push_back('?');
      ++notes.unmapped;
    }
    i += sequence.length;
  }
}

void limitHeadingText(std::string& text, ReadNotes& notes) {
  if (text.size() <= MaxHeadingTextBytes) return;
  // Each character is one byte here, so the cut splits none: 300 bytes become 254, counted as one
  // cut.
  text.resize(MaxHeadingTextBytes);
  ++notes.cut;
}

}  // namespace morvel
