#include "host/signals/termination_wait.h"

#include <atomic>

namespace morvel {

namespace {

std::atomic<bool> leftBehind{false};

}  // namespace

void noteReadLeftBehind() { leftBehind = true; }

bool readLeftBehind() { return leftBehind; }

}  // namespace morvel
