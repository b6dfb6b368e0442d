#include "host/host_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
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
    // Row 25 of the screen is never written, so 24 rows show all of it.
    if (size.ws_col < 40 || size.ws_row < TextAreaRows) {
      error = "the terminal has " + std::to_string(size.ws_col) + " x " +
              std::to_string(size.ws_row) + " cells; at least 40 x " +
              std::to_string(TextAreaRows) + " are needed";
      return nullptr;
    }
    terminal = CursesTerminal::start(size.ws_col >= 80 ? 80 : 40, error);
    if (!terminal) return nullptr;
  } else {
    terminal = std::make_unique<BatchTerminal>(STDIN_FILENO, STDOUT_FILENO);
  }
  installSignalHandlers();  // after curses has installed its own
  return terminal;
}

void holdStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only even for output: writing to it fails as writing to the closed descriptor
    // would, so a closed standard output still counts as gone.
    int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace morvel
