/*
 * Loops over write(2): after 4 of 10 bytes are taken, the next call asks for the remaining 6.
 */
#include "host/signals/signal_safe_write.h"

#include <unistd.h>

#include <cerrno>

namespace morvel {

void writeAllFromHandler(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t count = ::write(fd, data + done, size - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      // The caller is not told how much was left.
      return;
    }
  }
}

}  // namespace morvel
