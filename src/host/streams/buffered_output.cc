#include "host/streams/buffered_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/error_condition.h"
#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

namespace {
// Output left non-blocking by whoever started the program is waited for this long at a time.
constexpr int BusyWaitMillis = 100;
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
  if (text.size() >= blockBytes_) {
    // A text of a block or more (a chunk of the screen's) goes to the host as it stands,
    // after what is held: copied into the buffer, it would be written out at once all the same.
    writePending();
    writeBytes(text.data(), text.size());
    return;
  }
  makeRoom(text.size());
  append(text);
}

void BufferedOutput::makeRoom(size_t size) {
  writePending();
  if (size <= capacity_) return;
  capacity_ = size;
  buffer_.reset(new char[capacity_]);
}

void BufferedOutput::writePending() {
  writeBytes(buffer_.get(), used_);
  used_ = 0;
}

void BufferedOutput::writeBytes(const char* data, size_t size) {
  if (growPipe_ && size > 0) {
    growPipe_ = false;
    growPipeTo(output_, PipeBytes);
  }
  if (size > 0 && !outputGone_ && !ending_.over()) {
    WriteRules rules;
    // Output left non-blocking by whoever started the program: wait until it takes more.
    rules.whenFull = [this](size_t) {
      pollfd out{output_, POLLOUT, 0};
      ::poll(&out, 1, BusyWaitMillis);
      return true;
    };
    rules.ending = &ending_;
    const WriteResult result = writeAll(output_, data, size, rules);
    if (result.end != WriteEnd::Written && result.end != WriteEnd::Ended) {
      outputGone_ = true;
      if (whenGone_ == WhenGone::HangUp) {
        // A closed pipe, a full device, an I/O error: the terminal has gone away.
        requestTermination(SIGHUP);
      } else if (result.end == WriteEnd::Failed && result.error == EPIPE) {
        // The reader has gone, as at the end of `| head`: the run ends quietly, as the standard
        // text tools do.
        requestTermination(SIGPIPE);
      } else {
        failure_ = result.end == WriteEnd::Failed ? conditionCodeFromErrno(result.error)
                                                  : cond::DiskMediaError;
      }
    }
  }
}

std::unique_ptr<BufferedOutput> openStandardOutput() {
  installSignalHandlers();
  return std::make_unique<BufferedOutput>(STDOUT_FILENO, JobBlockBytes, true,
                                          BufferedOutput::WhenGone::Report);
}

}  // namespace morvel
