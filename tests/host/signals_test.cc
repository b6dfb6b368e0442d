// Signals change process-wide state, so each case runs in a child process of its own.
#include "host/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "host/batch_terminal.h"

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

TEST(SignalsDeathTest, TerminationWakesABlockingRead) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(3);
        pid_t self = getpid();
        if (fork() == 0) {  // keeps the pipe open, so only the signal can end the read
          usleep(100000);
          kill(self, SIGTERM);
          std::_Exit(0);
        }
        BatchTerminal terminal(fds[0], STDOUT_FILENO);
        try {
          terminal.readEntry();
        } catch (const TerminationSignal& s) {
          std::_Exit(s.signalNumber == SIGTERM ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, InterruptWakesABlockingReadAndStaysPending) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(3);
        pid_t self = getpid();
        if (fork() == 0) {
          usleep(100000);
          kill(self, SIGINT);
          std::_Exit(0);
        }
        BatchTerminal terminal(fds[0], STDOUT_FILENO);
        std::optional<std::string> line = terminal.readEntry();
        std::_Exit(line == std::optional<std::string>("") && terminal.takeBreak() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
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
