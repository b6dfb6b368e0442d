// The size of the terminal on a descriptor.
#pragma once

#include <optional>

namespace morvel {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

/// The kernel's window size of the terminal on `fd`; when the kernel says 0 x 0 (some
/// pseudo-terminals), LINES and COLUMNS from the environment, each where it is a positive number.
/// Nothing when the size cannot be read.
std::optional<TerminalSize> terminalSize(int fd);

}  // namespace morvel
