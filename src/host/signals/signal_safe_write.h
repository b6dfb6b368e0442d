// Writing from a signal handler.
#pragma once

#include <cstddef>

namespace morvel {

/// Writes `size` bytes of `data` to `fd`, going on after an interrupted write and stopping at
/// any other failure or a write that takes nothing. Async-signal-safe (only write(2) is called),
/// for what a handler writes; everything else writes through `writeAll` of
/// host/streams/descriptor_write.h.
void writeAllFromHandler(int fd, const char* data, size_t size);

}  // namespace morvel
