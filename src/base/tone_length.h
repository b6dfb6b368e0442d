// How long a tone of the PC's speaker lasts.
#pragma once

#include <cstdint>

namespace morvel {

/// The length in microseconds of a tone of `ticks` timer ticks (a tick is 2048/1193180 s),
/// rounded to the nearest microsecond.
constexpr int64_t toneLengthMicros(int ticks) {
  return (int64_t{ticks} * 2048 * 1000000 + 1193180 / 2) / 1193180;
}

}  // namespace morvel
