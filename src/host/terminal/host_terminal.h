// The terminal of this run, chosen from what standard input and output are.
#pragma once

#include <memory>
#include <string>

#include "base/interfaces/terminal.h"

namespace morvel {

/// The real terminal when standard input and output are both terminals (80 columns when it has
/// at least 80, else 40), batch mode otherwise; then installs the signal handlers. Returns nullptr
/// and sets `error` to a one-line message (main prints it and exits with 2) when the terminal is
/// narrower than 40 or lower than 12 rows (by the kernel's size), cannot place the cursor or cannot
/// be started.
std::unique_ptr<Terminal> openHostTerminal(std::string& error);

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file opened later
/// takes its place. Call first thing in main.
void holdStandardDescriptors();

}  // namespace morvel
