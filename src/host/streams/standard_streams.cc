#include "host/streams/standard_streams.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/host_error.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "InputFile.read";
constexpr const char* WriteOperation = "OutputFile.write";
// A reader that takes nothing for this long while the run is ending is not waited for (once:
// the run then ends within a tenth of a second of the signal).
constexpr int EndingWaitMillis = 50;

class StandardInput final : public InputFile {
 public:
  size_t read(char* buffer, size_t size) override {
    for (;;) {
      // The read starts only once input is there, so a signal is never left behind a read
      // that blocks.
      if (waitForDescriptor(STDIN_FILENO, POLLIN, -1, WakeOn::Termination) == WaitResult::Signal) {
        continue;
      }
      const ssize_t count = ::read(STDIN_FILENO, buffer, size);
      if (count >= 0) return static_cast<size_t>(count);
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      throw conditionFromErrno(errno, ReadOperation);
    }
  }
  FileIdentity identity() const override { return FileIdentity{}; }
};

class StandardOutput final : public OutputFile {
 public:
  void write(const char* data, size_t size) override {
    while (size > 0) {
      if (pendingTermination() != 0) {
        // Ending: what the reader takes soon still goes (the end of the job is not lost), but
        // a reader that takes nothing is not waited for, and then not again.
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        if (givenUp_ || ::poll(&out, 1, EndingWaitMillis) <= 0 || (out.revents & POLLOUT) == 0) {
          givenUp_ = true;
          checkTermination();
        }
      }
      const ssize_t count = ::write(STDOUT_FILENO, data, size);
      if (count > 0) {
        data += count;
        size -= static_cast<size_t>(count);
        continue;
      }
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Output left non-blocking by whoever started the program: wait until it takes more.
        waitForDescriptor(STDOUT_FILENO, POLLOUT, -1, WakeOn::Termination);
        continue;
      }
      if (count < 0 && errno == EPIPE) {
        // The reader has gone, as at the end of `| head`: the run ends quietly, as the
        // standard text tools do.
        requestTermination(SIGPIPE);
        checkTermination();
      }
      if (count == 0) throw ErrorCondition(cond::DiskMediaError, WriteOperation);
      throw conditionFromErrno(errno, WriteOperation);
    }
  }
  void close() override {}

 private:
  bool givenUp_ = false;
};

class HostStandardStreams final : public StandardStreams {
 public:
  std::unique_ptr<InputFile> openInput() override { return std::make_unique<StandardInput>(); }
  std::unique_ptr<OutputFile> openOutput() override { return std::make_unique<StandardOutput>(); }
};

}  // namespace

StandardStreams& hostStandardStreams() {
  static HostStandardStreams streams;
  return streams;
}

}  // namespace morvel
