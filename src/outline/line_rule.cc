/*
 * Looks back from each candidate place for a text byte followed by 13 10.
 */
#include "outline/line_rule.h"

namespace morvel {

size_t findCertainLineStart(const char* bytes, size_t from, size_t to) {
  // Reads `at` - 3 to `at` - 1, so never `to` itself.
  for (size_t at = from; at <= to; ++at) {
    if (bytes[at - 1] == '\n' && bytes[at - 2] == '\r' && bytes[at - 3] != 0 &&
        bytes[at - 3] != '\n') {
      return at;
    }
  }
  return to + 1;
}

}  // namespace morvel
