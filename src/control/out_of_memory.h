// Memory that cannot be had, as the condition it is.
#pragma once

#include <new>

#include "base/error_condition.h"

namespace morvel {

/// Runs `step` and gives what it gives; a failed allocation in it (std::bad_alloc) is raised as
/// OutOfMemory from `operation` (a string literal), so it is reported as every condition is.
template <typename Step>
decltype(auto) withMemoryCondition(const char* operation, Step&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw ErrorCondition(cond::OutOfMemory, operation);
  }
}

}  // namespace morvel
