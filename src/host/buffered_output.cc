#include "host/buffered_output.h"

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "host/signals.h"

namespace morvel {

namespace {
// Output left non-blocking by whoever started the program is waited for this long at a time.
constexpr int BusyWaitMillis = 100;
// Once the run is ending, the reader gets this long in all to take what is left; then the rest
// is dropped, so that the end never waits on a reader that takes nothing.
constexpr std::chrono::milliseconds EndingWait(50);
}  // namespace

// The buffer holds a block and one more long piece of text.
BufferedOutput::BufferedOutput(int output)
    : output_(output), buffer_(new char[2 * BlockBytes]), capacity_(2 * BlockBytes) {}

void BufferedOutput::appendLong(std::string_view text) {
  makeRoom(text.size());
  append(text);
}

void BufferedOutput::makeRoom(size_t size) {
  writePending();
  if (size <= capacity_) return;
  capacity_ = size;
  buffer_.reset(new char[capacity_]);
}

bool BufferedOutput::readerTakesMoreBeforeTheEnd() {
  const auto now = std::chrono::steady_clock::now();
  if (!endingDeadline_) endingDeadline_ = now + EndingWait;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*endingDeadline_ - now).count();
  pollfd out{output_, POLLOUT, 0};
  if (::poll(&out, 1, static_cast<int>(std::max<long long>(left, 0))) > 0 &&
      (out.revents & POLLOUT) != 0) {
    return true;
  }
  dropping_ = true;
  return false;
}

void BufferedOutput::writePending() {
  size_t done = 0;
  while (done < used_ && !outputGone_ && !dropping_) {
    size_t piece = used_ - done;
    if (pendingTermination() != 0) {
      if (!readerTakesMoreBeforeTheEnd()) break;
      // A pipe with room takes this much without blocking; no signal is left to cut short a
      // write that would wait.
      piece = std::min<size_t>(piece, PIPE_BUF);
    }
    ssize_t count = ::write(output_, buffer_.get() + done, piece);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;  // Ctrl-Break or a resize: go on where it stopped
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Output left non-blocking by whoever started the program: wait until it takes more.
      pollfd out{output_, POLLOUT, 0};
      ::poll(&out, 1, BusyWaitMillis);
      continue;
    }
    // A closed pipe, a full device, an I/O error: the terminal has gone away.
    outputGone_ = true;
    requestTermination(SIGHUP);
  }
  used_ = 0;
}

std::unique_ptr<BufferedOutput> openStandardOutput() {
  installSignalHandlers();
  return std::make_unique<BufferedOutput>(STDOUT_FILENO);
}

}  // namespace morvel
