// How many processors the program may run on, and how many worker threads it is asked for.
#pragma once

#include <optional>

namespace morvel {

/// The processors this process may run on: those of its CPU affinity, or fewer where the CPU
/// quota of its control group (cgroup v2 cpu.max, of its group and every group above it) gives
/// less time than that; at least 1.
int usableProcessors();

/// The worker threads MORVEL_WORKERS asks for: a whole number 0 to 8 (a larger one counts as
/// 8); nothing when it is not set or holds anything else.
std::optional<int> workersAsked();

}  // namespace morvel
