// How long a text may be.
#pragma once

#include <cstddef>

namespace morvel {

/// The most bytes an input line of an outline or a typed answer holds.
inline constexpr size_t MaxLineBytes = 255;

}  // namespace morvel
