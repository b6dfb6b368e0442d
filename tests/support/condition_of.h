// Runs a step and tells which condition it raised.
#pragma once

#include <functional>

#include "base/error_condition.h"

namespace morvel::testing {

/// The code of the condition `step` raised, or 0 when it raised none.
inline int conditionOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ErrorCondition& condition) {
    return condition.code();
  }
  return 0;
}

}  // namespace morvel::testing
