// Signals change process-wide state, so each case runs in a child process of its own.
#include "host/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

TEST(SignalsDeathTest, EveryEndingSignalIsATermination) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN}) {
    EXPECT_EXIT(
        {
          installSignalHandlers();
          raise(signalNumber);
          raise(SIGPIPE);  // ignored: a closed pipe is a failed write
          std::_Exit(pendingTermination() == signalNumber ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signalNumber;
  }
}

TEST(SignalsDeathTest, RequestedTerminationKeepsTheFirst) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        requestTermination(SIGHUP);
        raise(SIGTERM);
        requestTermination(SIGQUIT);
        std::_Exit(pendingTermination() == SIGHUP ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, HoldKeepsTheSignalBackUntilItsScopeEnds) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        bool held = false;
        {
          TerminationHold hold;
          raise(SIGTERM);
          held = pendingTermination() == 0;
        }
        bool arrived = pendingTermination() == SIGTERM;
        bool refused = false;
        try {
          TerminationHold again;
        } catch (const TerminationSignal& s) {
          refused = s.signalNumber == SIGTERM;
        }
        std::_Exit(held && arrived && refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// SIGTERM from a child `delayMillis` after the start of the wait.
void terminateSelfAfter(int delayMillis) {
  pid_t self = getpid();
  if (fork() == 0) {
    usleep(delayMillis * 1000);
    kill(self, SIGTERM);
    std::_Exit(0);
  }
}

TEST(SignalsDeathTest, WaitEndsAtASignalBeforeOrDuringIt) {
  // Arrived before the wait: the wait does not begin.
  EXPECT_EXIT(
      {
        installSignalHandlers();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(3);
        raise(SIGTERM);
        try {
          waitForDescriptor(fds[0], POLLIN, 60000, WakeOn::Termination);
        } catch (const TerminationSignal& s) {
          std::_Exit(s.signalNumber == SIGTERM ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
  // Arriving during the wait, with no descriptor (a plain sleep) and with one.
  for (int fd : {-1, 0}) {
    EXPECT_EXIT(
        {
          installSignalHandlers();
          int fds[2];
          if (pipe(fds) != 0) std::_Exit(3);
          terminateSelfAfter(100);
          try {
            waitForDescriptor(fd < 0 ? -1 : fds[0], POLLIN, 60000, WakeOn::Termination);
          } catch (const TerminationSignal& s) {
            std::_Exit(s.signalNumber == SIGTERM ? 0 : 1);
          }
          std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "")
        << (fd < 0 ? "sleeping" : "waiting on a pipe");
  }
}

TEST(SignalsDeathTest, WaitForAKeyEndsAtAResizeABreakAndAGoingOn) {
  for (int signalNumber : {SIGWINCH, SIGINT, SIGCONT}) {
    EXPECT_EXIT(
        {
          installSignalHandlers();
          installInputWakeupHandlers();
          int fds[2];
          if (pipe(fds) != 0) std::_Exit(3);
          // A printer's wait does not end for them.
          raise(signalNumber);
          bool printerWaits = waitForDescriptor(fds[0], POLLIN, 50, WakeOn::Termination) ==
                              WaitResult::TimedOut;
          bool keyWaitEnds = waitForDescriptor(fds[0], POLLIN, 60000, WakeOn::Keyboard) ==
                             WaitResult::Signal;
          bool marked = signalNumber == SIGWINCH  ? takeResized()
                        : signalNumber == SIGCONT ? takeContinued()
                                                  : takePendingBreak();
          bool ready = write(fds[1], "k", 1) == 1 &&
                       waitForDescriptor(fds[0], POLLIN, 60000, WakeOn::Keyboard) ==
                           WaitResult::Ready;
          std::_Exit(printerWaits && keyWaitEnds && marked && ready ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signalNumber;
  }
}

TEST(SignalsDeathTest, FatalSignalLeavesFullScreenModeFirst) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // what the handler writes, where the test sees it
        termios modes{};
        setEmergencyRestore("<left full-screen mode>", modes);
        raise(SIGABRT);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "<left full-screen mode>");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        termios modes{};
        setEmergencyRestore("<left full-screen mode>", modes);
        clearEmergencyRestore();
        std::fputs("[nothing else]", stderr);
        raise(SIGABRT);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "^\\[nothing else\\]$");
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
