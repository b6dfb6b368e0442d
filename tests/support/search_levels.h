// Runs a check at every level of the byte searches that this machine has.
#pragma once

#include <functional>

#include "base/byte_search.h"

namespace morvel::testing {

/// Calls `check` once for each level from Plain up to the machine's best, with the searches
/// limited to that level, and leaves them at the level they had before.
inline void atEverySearchLevel(const std::function<void(SearchLevel)>& check) {
  for (int n = 0; n <= static_cast<int>(bestSearchLevel()); ++n) {
    const auto level = static_cast<SearchLevel>(n);
    const SearchLevel before = limitSearchLevel(level);
    check(level);
    limitSearchLevel(before);
  }
}

}  // namespace morvel::testing
