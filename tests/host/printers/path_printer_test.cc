// Printer ports on real paths: files, /dev/full and pipes.
#include "host/printers/path_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/signals/signals.h"
#include "support/child_process.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace morvel {
namespace {

using morvel::testing::readFile;

namespace fs = std::filesystem;

using PrinterStatus::Failure;

TEST(PathPrinterStatus, LinuxPrinterStatusAsThePcSeesIt) {
  struct Case {
    int lpStatus;  // LP_PBUSY 0x80, LP_PACK 0x40, LP_POUTPA 0x20, LP_PSELECD 0x10, LP_PERRORP 0x08
    uint8_t pc;
    const char* name;
  };
  constexpr Case Cases[] = {
      {0xD8, 0x90, "ready"},
      {0xDF, 0x90, "the low bits are not status lines"},
      {0xF0, 0xB8, "out of paper with the error line down"},
      {0xF8, 0xB0, "out of paper, no error"},
      {0xC0, 0x88, "off line with the error line down"},
      {0x18, 0x50, "busy"},
      {0x00, 0x48, "nothing connected"},
  };
  for (const Case& c : Cases) EXPECT_EQ(int(pcStatusFromLpStatus(c.lpStatus)), c.pc) << c.name;
}

class PathPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary directory"; }

  testing::TemporaryDirectory directory_;
  const fs::path dir_ = directory_.path();
};

TEST_F(PathPrinterTest, FileCollectsEveryJobInOrder) {
  fs::path capture = dir_ / "printer.out";
  std::ofstream(capture, std::ios::binary) << "earlier run\n";
  {
    auto printer = PathPrinter::open(capture.string());
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(printer->readsDeviceStatus());
    size_t sent = 99;
    EXPECT_EQ(printer->send("first\r\n\f", sent) & Failure, 0);
    EXPECT_EQ(sent, 8u);
    printer->endJob();
    EXPECT_EQ(printer->send("second\r\n", sent) & Failure, 0);
    // The bytes are in the file at once, not only when the port closes.
    EXPECT_EQ(readFile(capture), "earlier run\nfirst\r\n\fsecond\r\n");
  }
  auto next = PathPrinter::open(capture.string());
  size_t sent = 0;
  next->send("\xc4", sent);
  EXPECT_EQ(readFile(capture), "earlier run\nfirst\r\n\fsecond\r\n\xc4");
}

TEST_F(PathPrinterTest, MissingFileIsCreated) {
  fs::path capture = dir_ / "new.out";
  auto printer = PathPrinter::open(capture.string());
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(fs::is_regular_file(capture));
  EXPECT_EQ(fs::file_size(capture), 0u);
}

TEST_F(PathPrinterTest, NothingIsOpenedOnceTheRunIsEnding) {
  fs::path capture = dir_ / "late.out";
  EXPECT_EXIT(
      {
        installSignalHandlers();
        raise(SIGTERM);
        bool absent = PathPrinter::open(capture.string()) == nullptr;
        std::_Exit(absent && !fs::exists(capture) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PathPrinterTest, PathThatCannotBeOpenedIsNoPort) {
  fs::create_directory(dir_ / "dir");
  for (fs::path path : {dir_ / "missing" / "x", dir_ / "dir", fs::path("")}) {
    EXPECT_EQ(PathPrinter::open(path.string()), nullptr) << path;
  }
}

TEST_F(PathPrinterTest, FullDeviceIsOutOfPaper) {
  auto printer = PathPrinter::open("/dev/full");
  ASSERT_NE(printer, nullptr);
  size_t sent = 99;
  uint8_t status = printer->send("abc", sent);
  EXPECT_EQ(status & (PrinterStatus::PaperOut | PrinterStatus::IoError),
            PrinterStatus::PaperOut | PrinterStatus::IoError);
  EXPECT_EQ(sent, 0u);
}

TEST_F(PathPrinterTest, PipeThatIsNotReadTimesOut) {
  fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = PathPrinter::open(fifo.string(), std::chrono::milliseconds(300));
  ASSERT_NE(printer, nullptr);

  const std::string job(1 << 20, 'p');
  size_t sent = 0;
  auto start = std::chrono::steady_clock::now();
  uint8_t status = printer->send(job, sent);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(status & Failure, PrinterStatus::TimeOut);
  EXPECT_GT(sent, 0u);  // what the pipe could hold went out
  EXPECT_LT(sent, job.size());
  // It waits the whole time-out, and then gives up: the bound is only there to catch a wait
  // that goes on far past it, and is generous for a loaded machine.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(60));

  // The reader drains the pipe: a slow printer that takes bytes within the time-out is fine.
  std::string drained(sent, '\0');
  size_t got = 0;
  while (got < sent) {
    ssize_t n = ::read(reader, drained.data() + got, sent - got);
    ASSERT_GT(n, 0);
    got += size_t(n);
  }
  EXPECT_EQ(drained, job.substr(0, sent));
  EXPECT_EQ(printer->send("tail", sent) & Failure, 0);
  ::close(reader);
}

TEST_F(PathPrinterTest, PipeWhoseReaderIsGoneIsAnIoError) {
  fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = PathPrinter::open(fifo.string());
  ASSERT_NE(printer, nullptr);
  ::close(reader);
  // Without care the write would end the test runner with SIGPIPE.
  size_t sent = 99;
  EXPECT_EQ(printer->send("abc", sent) & Failure, PrinterStatus::IoError);
  EXPECT_EQ(sent, 0u);
}

// SIGTERM while a job waits for a pipe that nobody reads, sent once the printer is seen asleep
// in its wait, or just before the wait begins. The time-out is far longer than the test may
// take, so only the signal can end the wait; the printer is a child of its own, since the
// handlers and the signal concern the whole process.
TEST_F(PathPrinterTest, TerminationSignalEndsTheWait) {
  fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool beforeTheWait : {false, true}) {
    const char* name = beforeTheWait ? "SIGTERM before the wait" : "SIGTERM during the wait";
    testing::Handshake sending;
    ASSERT_TRUE(sending.ok());
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      auto printer = PathPrinter::open(fifo.string(), std::chrono::hours(1));
      if (reader < 0 || printer == nullptr) _exit(10);
      installSignalHandlers();
      if (beforeTheWait) raise(SIGTERM);
      sending.signal();
      size_t sent = 0;
      try {
        printer->send(std::string(1 << 20, 'p'), sent);
      } catch (const TerminationSignal& signal) {
        _exit(signal.signalNumber == SIGTERM ? 0 : 12);
      }
      _exit(13);
    }
    ASSERT_GT(child, 0);
    ASSERT_TRUE(sending.await()) << name;
    if (!beforeTheWait) {
      ASSERT_TRUE(testing::waitUntilAsleep(child)) << name;
      kill(child, SIGTERM);
    }
    std::optional<int> status = testing::waitForExit(child);
    ASSERT_TRUE(status.has_value()) << name << ": still waiting";
    EXPECT_EQ(*status, 0) << name;
  }
}

}  // namespace
}  // namespace morvel
