// Text written to standard output as the whole output of the run (--help, --version).
#pragma once

#include <string>
#include <string_view>

namespace morvel {

/// Writes `text` to standard output and closes it. False, with `error` set to a one-line
/// message ("write error: No space left on device"), when any of it did not reach the file.
bool writeStandardOutput(std::string_view text, std::string& error);

}  // namespace morvel
