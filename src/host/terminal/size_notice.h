// The notice that stands in place of the screen while the terminal is too small.
#pragma once

#include <string>

namespace morvel {

/// A request for a terminal of at least `columns` x `rows`, in the longest of its forms that fits
/// in `width` columns, so the size needed is never cut off; the shortest form, cut to `width`,
/// when none fits.
std::string sizeNotice(int width, int columns, int rows);

}  // namespace morvel
