// Signals change process-wide state, so each case runs in a child process of its own.
#include "host/signals/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/terminal/batch_terminal.h"
#include "support/child_process.h"

namespace morvel {
namespace {

TEST(SignalsDeathTest, InterruptIsOnePendingBreak) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        raise(SIGINT);
        raise(SIGINT);
        bool ok = breakSignalPending() && takeBreakSignal() && !takeBreakSignal() &&
                  !breakSignalPending() && pendingTermination() == 0;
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
      BatchTerminal terminal(input[0], ::open("/dev/null", O_WRONLY));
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

// A signal ignored when the program starts (nohup, a shell's background job) stays ignored; the
// others still end the run.
TEST(SignalsDeathTest, SignalsIgnoredAtStartStayIgnored) {
  for (int ignored : {SIGHUP, SIGQUIT, SIGINT, SIGTERM, SIGUSR1}) {
    EXPECT_EXIT(
        {
          signal(ignored, SIG_IGN);
          installSignalHandlers();
          raise(ignored);
          struct sigaction now {};
          sigaction(ignored, nullptr, &now);
          bool kept =
              now.sa_handler == SIG_IGN && pendingTermination() == 0 && !breakSignalPending();
          const int other = ignored == SIGTERM ? SIGHUP : SIGTERM;
          raise(other);
          std::_Exit(kept && pendingTermination() == other ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << ignored;
  }
}

// The command line's job makes SIGINT a termination signal once its output is set up: a Ctrl-C
// that came before, while SIGINT was still the break, ends the run all the same (130), and one
// ignored at start stays ignored.
TEST(SignalsDeathTest, InterruptBeforeTheRunEndsOnItIsKept) {
  const struct {
    const char* name;
    bool ignoredAtStart;
    bool before;  // raised before endRunOnInterrupt, else after
    int termination;
  } cases[] = {
      {"a break pending before", false, true, SIGINT},
      {"a SIGINT after", false, false, SIGINT},
      {"ignored at start, before", true, true, 0},
      {"ignored at start, after", true, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          if (c.ignoredAtStart) signal(SIGINT, SIG_IGN);
          installSignalHandlers();
          if (c.before) raise(SIGINT);
          endRunOnInterrupt();
          if (!c.before) raise(SIGINT);
          std::_Exit(pendingTermination() == c.termination && !breakSignalPending() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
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

// SIGTERM from a child of this process once this process sleeps (in the wait that follows).
void terminateSelfOnceAsleep() {
  pid_t self = getpid();
  if (fork() == 0) {
    if (testing::waitUntilAsleep(self)) kill(self, SIGTERM);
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
          terminateSelfOnceAsleep();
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
          bool printerWaits =
              waitForDescriptor(fds[0], POLLIN, 50, WakeOn::Termination) == WaitResult::TimedOut;
          bool keyWaitEnds =
              waitForDescriptor(fds[0], POLLIN, 60000, WakeOn::Keyboard) == WaitResult::Signal;
          bool marked = signalNumber == SIGWINCH  ? takeResized()
                        : signalNumber == SIGCONT ? takeContinued()
                                                  : takeBreakSignal();
          bool ready =
              write(fds[1], "k", 1) == 1 &&
              waitForDescriptor(fds[0], POLLIN, 60000, WakeOn::Keyboard) == WaitResult::Ready;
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
