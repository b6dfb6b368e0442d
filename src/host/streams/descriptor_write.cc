// Every write(2) of the program but the fatal signal's emergency restore (which must call only
// what is safe in a handler) is made here.
#include "host/streams/descriptor_write.h"

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/signals/ending_grace.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

// One write that cannot end the program with SIGPIPE; returns as ::write, errno set.
ssize_t writeHoldingPipeSignal(int fd, const char* data, size_t size) {
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t count = ::write(fd, data, size);
  const int error = errno;
  if (count < 0 && error == EPIPE) {
    // The signal the failed write raised is taken here, before the mask lets it through.
    timespec noWait{};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return count;
}

}  // namespace

bool EndingWait::readerTakesMore(int fd) {
  if (over_) return false;
  if (pendingTermination() == 0) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!deadline_) deadline_ = now + EndingGrace;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - now).count();
  pollfd out{fd, POLLOUT, 0};
  if (::poll(&out, 1, static_cast<int>(std::max<long long>(left, 0))) > 0 &&
      (out.revents & POLLOUT) != 0) {
    return true;
  }
  over_ = true;
  return false;
}

WriteResult writeAll(int fd, const char* data, size_t size, const WriteRules& rules) {
  WriteResult result;
  while (result.written < size) {
    size_t piece = size - result.written;
    if (rules.ending != nullptr && pendingTermination() != 0) {
      if (!rules.ending->readerTakesMore(fd)) {
        result.end = WriteEnd::Ended;
        return result;
      }
      piece = std::min<size_t>(piece, PIPE_BUF);
    }
    const char* from = data + result.written;
    const ssize_t count =
        rules.holdPipeSignal ? writeHoldingPipeSignal(fd, from, piece) : ::write(fd, from, piece);
    if (count > 0) {
      result.written += static_cast<size_t>(count);
      continue;
    }
    if (count == 0) {
      result.end = WriteEnd::TookNothing;
      return result;
    }
    const int error = errno;
    if (error == EINTR) {
      if (rules.interruptSeesTermination) checkTermination();
      continue;
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      if (rules.whenFull && rules.whenFull(result.written)) continue;
      result.end = WriteEnd::Full;
      result.error = EAGAIN;
      return result;
    }
    result.end = WriteEnd::Failed;
    result.error = error;
    return result;
  }
  return result;
}

}  // namespace morvel
