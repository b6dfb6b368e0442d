// The program's own standard streams.
#pragma once

#include "base/interfaces/standard_streams.h"

namespace morvel {

/// Descriptors 0 and 1 of the program.
StandardStreams& hostStandardStreams();

}  // namespace morvel
