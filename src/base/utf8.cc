/*
 * Decodes one UTF-8 sequence from its lead byte and the continuation bytes that follow it.
 */
#include "base/utf8.h"

namespace morvel {

Utf8Sequence decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
  if (length == 1) return Utf8Sequence{lead, 1, true};
  // Checked before the loop, so text[k] stays inside the text. The default result has length 1,
  // which lets a caller step over the bad byte.
  if (length == 0 || length > text.size()) return Utf8Sequence{};
  char32_t codePoint = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return Utf8Sequence{};
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return Utf8Sequence{codePoint, length, true};
}

}  // namespace morvel
