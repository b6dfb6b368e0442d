// How the end of the program travels to main.
#pragma once

namespace morvel {

/// Thrown by the end sequence once everything is closed; main exits with `status`.
struct ProgramEnd {
  int status;
};

}  // namespace morvel
