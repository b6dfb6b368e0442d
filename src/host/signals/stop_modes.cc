#include "host/signals/stop_modes.h"

#include <unistd.h>

#include <cerrno>

#include "host/signals/signal_flags.h"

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

void writeAll(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.length) {
    ssize_t count = ::write(STDOUT_FILENO, bytes.data + done, bytes.length - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      return;
    }
  }
}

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
