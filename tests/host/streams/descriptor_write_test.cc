// The one write loop on real descriptors: pipes drained or left full, a reader gone, a full
// device, and a run that is ending.
#include "host/streams/descriptor_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/signals/signals.h"

namespace morvel {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) std::abort();
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  void setNonBlocking() const { ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) | O_NONBLOCK); }
  int holds() const { return ::fcntl(write, F_GETPIPE_SZ); }
  // Reads what the pipe holds now, without waiting.
  std::string drain() const {
    std::string taken;
    ::fcntl(read, F_SETFL, ::fcntl(read, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(read, buffer, sizeof buffer)) > 0) taken.append(buffer, count);
    return taken;
  }
};

std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST(DescriptorWrite, EveryByteGoesThroughAPipeThatIsReadAlong) {
  Pipe pipe;
  const std::string bytes = pattern(3 << 20);
  std::string taken;
  std::thread reader([&] {
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(pipe.read, buffer, sizeof buffer)) > 0) taken.append(buffer, count);
  });
  const WriteResult result = writeAll(pipe.write, bytes.data(), bytes.size());
  ::close(pipe.write);
  pipe.write = -1;
  reader.join();
  EXPECT_EQ(result.end, WriteEnd::Written);
  EXPECT_EQ(result.written, bytes.size());
  EXPECT_EQ(taken, bytes);
}

// How a write that cannot finish ends, and how much went before.
TEST(DescriptorWrite, AWriteThatCannotFinishSaysWhyAndHowFarItGot) {
  struct Case {
    const char* name;
    WriteEnd end;
    int error;
  };
  const Case Cases[] = {
      {"a non-blocking pipe that nobody reads", WriteEnd::Full, EAGAIN},
      {"a pipe whose reader has gone", WriteEnd::Failed, EPIPE},
      {"a full device", WriteEnd::Failed, ENOSPC},
      {"a closed descriptor", WriteEnd::Failed, EBADF},
  };
  const std::string bytes = pattern(1 << 20);
  for (const Case& c : Cases) {
    Pipe pipe;
    int fd = pipe.write;
    size_t wentBefore = 0;
    WriteRules rules;
    rules.holdPipeSignal = true;  // else the reader gone would end the test runner
    if (c.error == EAGAIN) {
      pipe.setNonBlocking();
      wentBefore = static_cast<size_t>(pipe.holds());
    } else if (c.error == EPIPE) {
      ::close(pipe.read);
      pipe.read = -1;
    } else if (c.error == ENOSPC) {
      fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0) << c.name;
    } else {
      fd = -1;
    }
    const WriteResult result = writeAll(fd, bytes.data(), bytes.size(), rules);
    if (c.error == ENOSPC) ::close(fd);
    EXPECT_EQ(result.end, c.end) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_EQ(result.written, wentBefore) << c.name;
    if (c.error == EAGAIN) {
      EXPECT_EQ(pipe.drain(), bytes.substr(0, wentBefore)) << c.name;
    }
  }
}

// The caller's wait for a full descriptor is asked with what went so far, and the write goes
// on where it stopped.
TEST(DescriptorWrite, AFullDescriptorIsWaitedForAsTheCallerSays) {
  Pipe pipe;
  pipe.setNonBlocking();
  const std::string bytes = pattern(static_cast<size_t>(pipe.holds()) * 5 / 2);
  std::string taken;
  std::vector<size_t> asked;
  WriteRules rules;
  rules.whenFull = [&](size_t written) {
    asked.push_back(written);
    taken += pipe.drain();
    return true;
  };
  const WriteResult result = writeAll(pipe.write, bytes.data(), bytes.size(), rules);
  taken += pipe.drain();
  EXPECT_EQ(result.end, WriteEnd::Written);
  EXPECT_EQ(taken, bytes);
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], static_cast<size_t>(pipe.holds()));
  for (size_t i = 1; i < asked.size(); ++i) EXPECT_GT(asked[i], asked[i - 1]);
}

// Once the run is ending, a reader that takes nothing gets the grace and no more: the write
// neither blocks on the full pipe nor writes after the grace, also in the next call. Process
// state (the termination), so in a child of its own.
TEST(DescriptorWriteDeathTest, AnEndingRunWritesOnlyWhatTheReaderTakesWithinTheGrace) {
  EXPECT_EXIT(
      {
        installSignalHandlers();
        // A write that blocks on the full pipe would wait for ever: the alarm ends the child.
        signal(SIGALRM, SIG_DFL);
        alarm(30);
        Pipe pipe;  // blocking, and nobody reads it
        const std::string bytes = pattern(4 << 20);
        EndingWait ending;
        WriteRules rules;
        rules.ending = &ending;
        const bool before = writeAll(pipe.write, bytes.data(), 100, rules).written == 100;
        requestTermination(SIGTERM);
        const WriteResult first = writeAll(pipe.write, bytes.data(), bytes.size(), rules);
        const WriteResult second = writeAll(pipe.write, bytes.data(), 1, rules);
        const bool ok = before && first.end == WriteEnd::Ended &&
                        first.written + 100 <= static_cast<size_t>(pipe.holds()) && ending.over() &&
                        second.end == WriteEnd::Ended && second.written == 0 &&
                        pipe.drain().size() == 100 + first.written;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace morvel
