#include "host/streams/buffered_output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "base/error_condition.h"
#include "host/host_error.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {
// Output left non-blocking by whoever started the program is waited for this long at a time.
constexpr int BusyWaitMillis = 100;
// Once the run is ending, the reader gets this long in all to take what is left; then the rest
// is dropped, so that the end never waits on a reader that takes nothing.
constexpr std::chrono::milliseconds EndingWait(50);
// The command line's job writes its screen in larger pieces than batch mode.
constexpr size_t JobBlockBytes = 256 * 1024;

// Grows `output` to `bytes` when it is a pipe that holds less; a pipe that cannot grow (the
// host's limit, a lack of memory) stays as it is.
void growPipeTo(int output, int bytes) {
  struct stat status {};
  if (::fstat(output, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  const int holds = ::fcntl(output, F_GETPIPE_SZ);
  if (holds >= 0 && holds < bytes) ::fcntl(output, F_SETPIPE_SZ, bytes);
}
}  // namespace

// The buffer holds a block and one more long piece of text.
BufferedOutput::BufferedOutput(int output, size_t blockBytes, bool growPipe, WhenGone whenGone)
    : output_(output),
      blockBytes_(blockBytes),
      growPipe_(growPipe),
      buffer_(new char[2 * blockBytes]),
      capacity_(2 * blockBytes),
      whenGone_(whenGone) {}

void BufferedOutput::raiseFailure(const char* operation) {
  if (failure_ != 0) throw ErrorCondition(failure_, operation);
}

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
  if (growPipe_ && used_ > 0) {
    growPipe_ = false;
    growPipeTo(output_, PipeBytes);
  }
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
    outputGone_ = true;
    if (whenGone_ == WhenGone::HangUp) {
      // A closed pipe, a full device, an I/O error: the terminal has gone away.
      requestTermination(SIGHUP);
    } else if (count < 0 && errno == EPIPE) {
      // The reader has gone, as at the end of `| head`: the run ends quietly, as the standard
      // text tools do.
      requestTermination(SIGPIPE);
    } else {
      failure_ = count < 0 ? conditionCodeFromErrno(errno) : cond::DiskMediaError;
    }
  }
  used_ = 0;
}

std::unique_ptr<BufferedOutput> openStandardOutput() {
  installSignalHandlers();
  return std::make_unique<BufferedOutput>(STDOUT_FILENO, JobBlockBytes, true,
                                          BufferedOutput::WhenGone::Report);
}

}  // namespace morvel
