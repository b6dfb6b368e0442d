// How long a run that is ending still waits for a slow reader.
#pragma once

#include <chrono>

namespace morvel {

/// Once a termination signal has arrived, the longest an output (or a print server finishing a
/// job) still waits in all for its reader to take more; then the rest is dropped, so that the
/// run ends within a tenth of a second of the signal whatever the reader does.
inline constexpr std::chrono::milliseconds EndingGrace{50};

}  // namespace morvel
