#include "host/host_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "host/batch_terminal.h"
#include "host/curses_terminal.h"
#include "host/signals.h"

namespace morvel {

std::unique_ptr<Terminal> openHostTerminal(std::string& error) {
  std::unique_ptr<Terminal> terminal;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
      error = "cannot read the size of the terminal";
      return nullptr;
    }
    if (size.ws_col < 40 || size.ws_row < 25) {
      error = "the terminal has " + std::to_string(size.ws_col) + " x " +
              std::to_string(size.ws_row) + " cells; at least 40 x 25 are needed";
      return nullptr;
    }
    terminal = CursesTerminal::start(size.ws_col >= 80 ? 80 : 40, error);
    if (!terminal) return nullptr;
  } else {
    terminal = std::make_unique<BatchTerminal>(STDIN_FILENO, stdout);
  }
  installSignalHandlers();  // after curses has installed its own
  return terminal;
}

std::unique_ptr<Terminal> openBatchTerminal() {
  auto terminal = std::make_unique<BatchTerminal>(STDIN_FILENO, stdout);
  installSignalHandlers();
  return terminal;
}

}  // namespace morvel
