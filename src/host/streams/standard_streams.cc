#include "host/streams/standard_streams.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/block_writer.h"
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

// True when `fd` is a regular file: its writes wait for the disk alone, as a disk file's do.
bool isRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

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
    // reader that takes nothing is not waited for. A regular file takes every byte, as a disk
    // file does, so it needs no grace (and its writer's thread no termination to meet).
    if (!regularFile_) rules.ending = &ending_;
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
  /// A regular file is written behind as a disk file is; a pipe or a terminal may wait on a
  /// reader, which only the program's own thread may wait for (a signal ends that wait).
  bool writesBehind() const override { return regularFile_; }
  std::unique_ptr<WriteBehind> writeBehind(size_t blockBytes, size_t blocks,
                                           size_t recordBytes) override {
    if (!regularFile_) return nullptr;
    return BlockWriter::start(*this, blockBytes, blocks, recordBytes);
  }
  void close() override {}

 private:
  const bool regularFile_ = isRegularFile(STDOUT_FILENO);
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
