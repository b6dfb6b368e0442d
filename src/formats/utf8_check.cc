/*
 * Decodes UTF-8 one byte at a time, keeping the unfinished character in members, so a character
 * split between two pieces carries on in the next call. The lead byte sets how many bytes follow
 * and the least value allowed; the range test waits for the last one.
 */
#include "formats/utf8_check.h"

#include "base/byte_search.h"

namespace morvel {

bool Utf8Check::feed(const char* data, size_t size) {
  size_t i = 0;
  while (i < size) {
    if (needed_ == 0) {
      // Runs of printable ASCII at once.
      i += findNonAscii(data + i, size - i);
      if (i == size) break;
      const auto byte = static_cast<unsigned char>(data[i++]);
      if (byte < 0x80) {
        if (byte == '\n') ++line_;
      } else if (byte >= 0xc2 && byte <= 0xdf) {
        // 0xc0 and 0xc1 are left out above because they could only begin overlong forms of ASCII.
        needed_ = 1, value_ = byte & 0x1f, smallest_ = 0x80;
      } else if (byte >= 0xe0 && byte <= 0xef) {
        needed_ = 2, value_ = byte & 0x0f, smallest_ = 0x800;
      } else if (byte >= 0xf0 && byte <= 0xf4) {
        needed_ = 3, value_ = byte & 0x07, smallest_ = 0x10000;
      } else {
        return false;
      }
      continue;
    }
    const auto byte = static_cast<unsigned char>(data[i]);
    if ((byte & 0xc0) != 0x80) return false;
    ++i;
    value_ = (value_ << 6) | (byte & 0x3f);
    if (--needed_ > 0) continue;
    // E2 82 AC gives 0x20AC, which passes; E0 80 80 gives 0, below 0x800, and fails as overlong.
    if (value_ < smallest_ || value_ > 0x10ffff || (value_ >= 0xd800 && value_ <= 0xdfff)) {
      return false;
    }
  }
  return true;
}

}  // namespace morvel
