// Signals change process-wide state, so each case runs in a child process of its own.
#include "host/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/batch_terminal.h"
#include "support/child_process.h"

namespace morvel {
namespace {

TEST(SignalsDeathTest, InterruptIsOnePendingBreak) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        raise(SIGINT);
        raise(SIGINT);
        bool ok = breakPending() && takePendingBreak() && !takePendingBreak() && !breakPending() &&
                  pendingTermination() == 0;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, FirstTerminationSignalIsKept) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        raise(SIGHUP);
        raise(SIGTERM);
        int kept = pendingTermination();
        try {
          checkTermination();
        } catch (const TerminationSignal& s) {
          std::_Exit(kept == SIGHUP && s.signalNumber == SIGHUP ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

// A signal while batch input waits for a line, sent either before the read begins or once the
// reader sleeps in it: the pipe's writer stays open, so only the signal can end the wait. The
// reader is a child of its own; the parent sends the signal only after the child has said it
// is about to read and is seen asleep, so the signal lands in the wait however fast either runs.
TEST(SignalsWhileReading, SignalEndsTheWaitForInput) {
  struct Case {
    int signal;
    bool beforeTheRead;
    const char* name;
  };
  constexpr Case cases[] = {
      {SIGTERM, false, "SIGTERM during the read"},
      {SIGTERM, true, "SIGTERM just before the read"},
      {SIGHUP, false, "SIGHUP during the read"},
      {SIGINT, false, "SIGINT during the read: an empty entry and the break pending"},
      {SIGINT, true, "SIGINT just before the read"},
  };
  for (const Case& c : cases) {
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    testing::Handshake reading;
    ASSERT_TRUE(reading.ok());
    std::fflush(nullptr);  // nothing buffered twice
    pid_t child = fork();
    if (child == 0) {
      installSignalHandlers();
      std::FILE* shown = std::fopen("/dev/null", "w");
      BatchTerminal terminal(input[0], shown);
      if (c.beforeTheRead) raise(c.signal);
      reading.signal();
      try {
        std::optional<std::string> line = terminal.readEntry();
        bool broken = line == std::optional<std::string>("") && terminal.takeBreak();
        std::_Exit(c.signal == SIGINT && broken ? 0 : 1);
      } catch (const TerminationSignal& s) {
        std::_Exit(s.signalNumber == c.signal ? 0 : 2);
      }
    }
    ASSERT_GT(child, 0);
    ASSERT_TRUE(reading.await()) << c.name;
    if (!c.beforeTheRead) {
      ASSERT_TRUE(testing::waitUntilAsleep(child)) << c.name;
      kill(child, c.signal);
    }
    std::optional<int> status = testing::waitForExit(child);
    ::close(input[0]);
    ::close(input[1]);
    ASSERT_TRUE(status.has_value()) << c.name << ": still reading";
    EXPECT_EQ(*status, 0) << c.name;
  }
}

TEST(SignalsDeathTest, InputWakeupIsAFlag) {
  EXPECT_EXIT(
      {
        installInputWakeupHandlers();
        bool ok = !takeInputWakeup();
        raise(SIGIO);
        ok = ok && takeInputWakeup() && !takeInputWakeup();
        markInputWakeup();
        ok = ok && takeInputWakeup();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace morvel
