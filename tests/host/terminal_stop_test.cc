// Ctrl-Z and fg in full-screen mode, on a pseudo-terminal. The program under test is a child's
// child: the child is the session's leader with the pseudo-terminal as its terminal, like a
// shell, and puts the program in a process group of its own in the foreground, so that a SIGTSTP
// really stops it. The program marks what it writes, so the test reads from the terminal what was
// left and entered, and asks the program (which answers only from its main flow, once no
// handler runs) whether its own modes are in force.
#include "host/signals/terminal_stop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/terminal/input_wakeup.h"
#include "support/child_process.h"

namespace morvel {
namespace {

using testing::ChildPatience;
using testing::processState;

constexpr char Leave[] = "<leave>";
constexpr char Enter[] = "<enter>";
constexpr char Hidden[] = "<hidden>";
constexpr char Shown[] = "<shown>";

// The modes the program runs with, as curses and the program set them: no line editing, no echo,
// no quit key.
termios programModesFrom(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  return modes;
}

bool sameModes(const termios& a, const termios& b) {
  const tcflag_t looked = ICANON | ECHO;
  return (a.c_lflag & looked) == (b.c_lflag & looked) && a.c_cc[VQUIT] == b.c_cc[VQUIT];
}

// The program: full-screen stop handling armed, then commands from the test on `commands`:
// 'q' answers on `reports` whether the program's modes are in force, 's' shows the cursor,
// 'c' ends full-screen mode, 'x' exits.
[[noreturn]] void runProgram(int slave, int commands, int reports) {
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  termios start{};
  tcgetattr(STDIN_FILENO, &start);
  const termios program = programModesFrom(start);
  installStopHandler();
  installInputWakeupHandlers();
  tcsetattr(STDIN_FILENO, TCSANOW, &program);
  setStopRestore({Leave, start, Enter, Shown, Hidden, program});
  (void)!write(reports, "r", 1);
  for (;;) {
    char command = 0;
    ssize_t got = read(commands, &command, 1);
    if (got < 0) continue;  // a signal's handler ran
    if (got == 0 || command == 'x') std::_Exit(0);
    if (command == 's') setStopCursor(true);
    if (command == 'c') {
      clearStopRestore();
      releaseStops();
    }
    termios now{};
    const bool ok = tcgetattr(STDIN_FILENO, &now) == 0 && sameModes(now, program);
    (void)!write(reports, ok ? "y" : "n", 1);
  }
}

// A program on a pseudo-terminal of its own, in the foreground of it.
class StoppedProgram {
 public:
  StoppedProgram() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    slave_ = open(name, O_RDWR | O_NOCTTY);
    int commands[2];
    int reports[2];
    int pids[2];
    if (slave_ < 0 || pipe(commands) != 0 || pipe(reports) != 0 || pipe(pids) != 0) return;
    std::fflush(nullptr);
    leader_ = fork();
    if (leader_ == 0) {
      // The shell's part: a session with the terminal, the program in the foreground.
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      signal(SIGTTOU, SIG_IGN);
      pid_t program = fork();
      if (program == 0) {
        setpgid(0, 0);
        // Not before the leader has put it in the foreground: a background group that sets the
        // terminal's modes is stopped by SIGTTOU, and the program would never get ready.
        while (tcgetpgrp(slave_) != getpgrp()) usleep(1000);
        signal(SIGTTOU, SIG_DFL);
        runProgram(slave_, commands[0], reports[1]);
      }
      setpgid(program, program);
      tcsetpgrp(slave_, program);
      (void)!write(pids[1], &program, sizeof program);
      int status = 0;
      while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
      }
      std::_Exit(0);
    }
    commands_ = commands[1];
    reports_ = reports[0];
    close(commands[0]);
    close(reports[1]);
    close(pids[1]);
    if (read(pids[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
    close(pids[0]);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    char ready = 0;
    if (program_ > 0 && awaitReport(ready) && ready == 'r') ok_ = true;
  }

  ~StoppedProgram() {
    if (program_ > 0) {
      kill(program_, SIGKILL);
      kill(program_, SIGCONT);
    }
    if (leader_ > 0) testing::waitForExit(leader_);
    for (int fd : {master_, slave_, commands_, reports_}) {
      if (fd >= 0) close(fd);
    }
  }

  bool ok() const { return ok_; }
  pid_t pid() const { return program_; }

  // Sends `command` and gives the answer: 'y' when the program's modes are in force; 0 when
  // none came (the program is stopped for good).
  char ask(char command) {
    char answer = 0;
    if (write(commands_, &command, 1) != 1 || !awaitReport(answer)) return 0;
    return answer;
  }

  // Waits until the program's state is `state` ("T": stopped).
  bool awaitState(const char* state) {
    const auto deadline = std::chrono::steady_clock::now() + ChildPatience;
    while (processState(program_) != state) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // What the program has written to the terminal so far.
  const std::string& written() {
    drain();
    return written_;
  }

  termios modes() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }
  void setModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

 private:
  void drain() {
    char buffer[4096];
    for (;;) {
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      written_.append(buffer, static_cast<size_t>(got));
    }
  }

  // Reads one byte of report, taking what the program writes meanwhile (so that it never waits
  // for the terminal).
  bool awaitReport(char& answer) {
    const auto deadline = std::chrono::steady_clock::now() + ChildPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd watched[2] = {{reports_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(watched, 2, 100) < 0 && errno != EINTR) return false;
      drain();
      if ((watched[0].revents & (POLLIN | POLLHUP)) != 0) return read(reports_, &answer, 1) == 1;
    }
    return false;
  }

  int master_ = -1;
  int slave_ = -1;
  int commands_ = -1;
  int reports_ = -1;
  pid_t leader_ = -1;
  pid_t program_ = -1;
  bool ok_ = false;
  std::string written_;
};

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalStop, StopLeavesFullScreenModeAndGoingOnEntersItAgain) {
  StoppedProgram program;
  ASSERT_TRUE(program.ok());
  const termios program_modes = program.modes();
  ASSERT_EQ(program.ask('q'), 'y');

  kill(program.pid(), SIGTSTP);
  ASSERT_TRUE(program.awaitState("T")) << "SIGTSTP did not stop the program";
  EXPECT_EQ(program.written(), Leave);
  EXPECT_NE(program.modes().c_lflag & ICANON, 0u) << "stopped with the program's modes";
  EXPECT_NE(program.modes().c_cc[VQUIT], _POSIX_VDISABLE);

  kill(program.pid(), SIGCONT);
  EXPECT_EQ(program.ask('q'), 'y') << "the program's modes are not back after SIGCONT";
  // (SIGCONT's handler may enter once more: harmless, and so allowed)
  EXPECT_EQ(program.written().rfind(std::string(Leave) + Enter + Hidden, 0), 0u)
      << program.written();
  EXPECT_TRUE(endsWith(program.written(), std::string(Enter) + Hidden)) << program.written();
  EXPECT_EQ(count(program.written(), Leave), 1u) << program.written();
  EXPECT_TRUE(sameModes(program.modes(), program_modes));

  // The cursor as last given; after SIGSTOP, which no handler sees, and a shell that set its own
  // modes meanwhile, SIGCONT puts the program's back.
  ASSERT_EQ(program.ask('s'), 'y');
  kill(program.pid(), SIGSTOP);
  ASSERT_TRUE(program.awaitState("T"));
  termios shell = program_modes;
  shell.c_lflag |= ICANON | ECHO;
  program.setModes(shell);
  kill(program.pid(), SIGCONT);
  EXPECT_EQ(program.ask('q'), 'y') << "SIGCONT after SIGSTOP left the shell's modes";
  EXPECT_TRUE(endsWith(program.written(), std::string(Enter) + Shown)) << program.written();

  // Once full-screen mode is over, a stop is a plain one.
  ASSERT_EQ(program.ask('c'), 'y');
  const std::string before = program.written();
  kill(program.pid(), SIGTSTP);
  ASSERT_TRUE(program.awaitState("T"));
  kill(program.pid(), SIGCONT);
  EXPECT_EQ(program.ask('q'), 'y');
  EXPECT_EQ(program.written(), before) << "a stop after the end wrote to the terminal";
}

// Stops and continues in any order and at any speed, each cutting into the handling of the one
// before: when the last is a SIGCONT the program runs, with its own modes, and what it wrote last
// entered full-screen mode.
TEST(TerminalStop, StormOfStopsAndContinuesEndsWithTheProgramsModes) {
  StoppedProgram program;
  ASSERT_TRUE(program.ok());
  for (int storm = 0; storm < 5; ++storm) {
    for (int i = 0; i < 200; ++i) {
      kill(program.pid(), SIGTSTP);
      kill(program.pid(), SIGCONT);
    }
    EXPECT_EQ(program.ask('q'), 'y') << "storm " << storm << ": stopped for good or wrong modes";
    const std::string& written = program.written();
    EXPECT_TRUE(endsWith(written, std::string(Enter) + Hidden)) << "storm " << storm;
    EXPECT_GE(count(written, Enter), count(written, Leave)) << "storm " << storm;
  }
}

TEST(TerminalStopDeathTest, IgnoredStopStaysIgnoredAndTheEndPutsTheOldActionBack) {
  EXPECT_EXIT(
      {
        signal(SIGTSTP, SIG_IGN);
        installStopHandler();
        struct sigaction now {};
        sigaction(SIGTSTP, nullptr, &now);
        bool ignored = now.sa_handler == SIG_IGN;
        signal(SIGTSTP, SIG_DFL);
        installStopHandler();
        sigaction(SIGTSTP, nullptr, &now);
        bool taken = now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
        clearStopRestore();
        sigaction(SIGTSTP, nullptr, &now);
        std::_Exit(ignored && taken && now.sa_handler == SIG_DFL ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace morvel
