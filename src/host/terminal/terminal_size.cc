/*
 * Asks the kernel for the window size and turns to the environment only when both of its numbers
 * are zero.
 */
#include "host/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <cstdlib>

namespace morvel {

namespace {

int environmentCount(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return 0;
  char* end = nullptr;
  long count = std::strtol(value, &end, 10);
  // The whole value must be a number from 1 to 99999: "80x", an empty value and one too large for
  // strtol all give 0.
  return end != value && *end == '\0' && count > 0 && count < 100000 ? static_cast<int>(count) : 0;
}

}  // namespace

std::optional<TerminalSize> terminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  if (size.ws_row == 0 && size.ws_col == 0) {
    return TerminalSize{environmentCount("LINES"), environmentCount("COLUMNS")};
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

}  // namespace morvel
