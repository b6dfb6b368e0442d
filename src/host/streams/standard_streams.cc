#include "host/streams/standard_streams.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "InputFile.read";
constexpr const char* WriteOperation = "OutputFile.write";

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
    WriteRules rules;
    // Output left non-blocking by whoever started the program: wait until it takes more.
    rules.whenFull = [](size_t) {
      waitForDescriptor(STDOUT_FILENO, POLLOUT, -1, WakeOn::Termination);
      return true;
    };
    // Ending: what the reader takes soon still goes (the end of the job is not lost), but a
    // reader that takes nothing is not waited for.
    rules.ending = &ending_;
    const WriteResult result = writeAll(STDOUT_FILENO, data, size, rules);
    switch (result.end) {
      case WriteEnd::Written:
        return;
      case WriteEnd::Ended:
        checkTermination();
        return;
      case WriteEnd::TookNothing:
        throw ErrorCondition(cond::DiskMediaError, WriteOperation);
      case WriteEnd::Full:
      case WriteEnd::Failed:
        if (result.error == EPIPE) {
          // The reader has gone, as at the end of `| head`: the run ends quietly, as the
          // standard text tools do.
          requestTermination(SIGPIPE);
          checkTermination();
        }
        throw conditionFromErrno(result.error, WriteOperation);
    }
  }
  void close() override {}

 private:
  EndingWait ending_;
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
