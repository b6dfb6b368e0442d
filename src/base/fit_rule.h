// The fit rule of the screen and the printer: an item that does not fit on the rest of a line
// starts on the next one.
#pragma once

#include <algorithm>
#include <cstddef>

namespace morvel {

/// True when an item of `length` bytes is to be preceded by a line end: `used` of the line's
/// `width` columns are taken (0 in column 1) and the item is longer than what is left. An item
/// in column 1 never gets one, however long it is.
constexpr bool needsLineEndFirst(size_t length, int used, int width) {
  return used > 0 && length > static_cast<size_t>(std::max(0, width - used));
}

}  // namespace morvel
