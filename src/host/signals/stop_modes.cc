#include "host/signals/stop_modes.h"

#include <unistd.h>

#include <cerrno>

#include "host/signals/signal_flags.h"
#include "host/signals/signal_safe_write.h"

namespace morvel::terminal_stop {

using namespace signal_flags;

Bytes leaveBytes;
Bytes enterBytes;
Bytes shownBytes;
Bytes hiddenBytes;
termios startModes{};
termios programModes{};
std::atomic<int> armed{0};
std::atomic<int> cursorShown{0};

void writeAll(const Bytes& bytes) { writeAllFromHandler(STDOUT_FILENO, bytes.data, bytes.length); }

bool setModes(const termios& modes) {
  for (;;) {
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void leave() {
  // In the background the terminal is the shell's: nothing of it is touched.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground != -1 && foreground != getpgrp()) return;
  writeAll(leaveBytes);
  setModes(startModes);
}

void enter() {
  // The modes first: in the background this stops the program (SIGTTOU) until it has the
  // terminal again, before anything is written to the shell's screen.
  if (!setModes(programModes)) return;
  writeAll(enterBytes);
  writeAll(cursorShown != 0 ? shownBytes : hiddenBytes);
}

void markContinued() {
  continuedFlag = 1;
  inputWakeup = 1;
}

}  // namespace morvel::terminal_stop
