#include "host/terminal/host_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/interfaces/clock.h"
#include "host/signals/signals.h"
#include "host/streams/standard_error.h"
#include "host/terminal/batch_terminal.h"
#include "host/terminal/curses_terminal.h"
#include "host/terminal/terminal_size.h"

namespace morvel {

std::unique_ptr<Terminal> openHostTerminal(std::string& error) {
  std::unique_ptr<Terminal> terminal;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    std::optional<TerminalSize> size = terminalSize(STDOUT_FILENO);
    if (!size) {
      error = "cannot read the size of the terminal";
      return nullptr;
    }
    // 12 rows show a view of the model that follows the cursor.
    if (size->columns < 40 || size->rows < 12) {
      error = "the terminal has " + std::to_string(size->columns) + " x " +
              std::to_string(size->rows) + " cells; at least 40 x 12 are needed";
      return nullptr;
    }
    terminal = CursesTerminal::start(size->columns >= 80 ? 80 : 40, systemClock(), error);
    if (!terminal) return nullptr;
  } else {
    if (isatty(STDIN_FILENO)) {
      // `morvel > out.txt` at a prompt: nothing will be shown, so say why before the first
      // answer is read.
      writeErrorLine(
          "morvel: standard output is not a terminal: batch mode, each line typed answers one "
          "question, the first the outline to print (an empty line ends); for a job without "
          "questions: morvel -o TARGET OUTLINE");
    }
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
