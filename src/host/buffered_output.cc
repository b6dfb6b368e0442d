#include "host/buffered_output.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/signals.h"

namespace morvel {

namespace {
// A reader that takes nothing for this long while the run is ending is not waited for.
constexpr int EndingWaitMillis = 100;
}  // namespace

BufferedOutput::BufferedOutput(int output) : output_(output) { pending_.reserve(BlockBytes + 16); }

void BufferedOutput::writePending() {
  size_t done = 0;
  while (done < pending_.size() && !outputGone_) {
    if (pendingTermination() != 0) {
      // Ending: what a slow reader does not take soon is dropped, so the end never hangs.
      pollfd out{output_, POLLOUT, 0};
      if (::poll(&out, 1, EndingWaitMillis) <= 0 || (out.revents & POLLOUT) == 0) break;
    }
    ssize_t count = ::write(output_, pending_.data() + done, pending_.size() - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;  // Ctrl-Break or a resize: go on where it stopped
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Output left non-blocking by whoever started the program: wait until it takes more.
      pollfd out{output_, POLLOUT, 0};
      ::poll(&out, 1, EndingWaitMillis);
      continue;
    }
    // A closed pipe, a full device, an I/O error: the terminal has gone away.
    outputGone_ = true;
    requestTermination(SIGHUP);
  }
  pending_.clear();
}

std::unique_ptr<BufferedOutput> openStandardOutput() {
  installSignalHandlers();
  return std::make_unique<BufferedOutput>(STDOUT_FILENO);
}

}  // namespace morvel
