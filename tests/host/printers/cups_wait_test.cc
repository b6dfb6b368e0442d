// The limit of a wait on the print server: half a minute, unless a test sets its own.
#include "host/printers/cups_wait.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace morvel {
namespace {

TEST(CupsWait, LimitIsHalfAMinuteUnlessTheTestsSetOne) {
  struct Case {
    const char* set;  // MORVEL_TEST_CUPS_WAIT_MS, or null for unset
    int limit;
  };
  constexpr Case Cases[] = {
      {nullptr, 30000}, {"", 30000}, {"0", 30000}, {"-5", 30000}, {"3s", 30000}, {"3000", 3000},
  };
  for (const Case& c : Cases) {
    if (c.set == nullptr) {
      unsetenv("MORVEL_TEST_CUPS_WAIT_MS");
    } else {
      setenv("MORVEL_TEST_CUPS_WAIT_MS", c.set, 1);
    }
    CupsWait wait;
    // Asked at once: what is left is the limit, less the moment the asking took (the bound
    // below only tells the limits apart).
    EXPECT_LE(wait.millisecondsLeft(), c.limit) << (c.set ? c.set : "unset");
    EXPECT_GT(wait.millisecondsLeft(), c.limit / 2) << (c.set ? c.set : "unset");
    EXPECT_TRUE(wait.goOn()) << (c.set ? c.set : "unset");
  }
  unsetenv("MORVEL_TEST_CUPS_WAIT_MS");
}

}  // namespace
}  // namespace morvel
