// A command-line job whose outline's file system stops answering mid-job (a read that never
// returns, whatever signal comes, as a stalled network or FUSE file system's): SIGTERM still ends
// the run at once with 143, the read left behind, and the target closed properly (whole records,
// the end mark, the job's first bytes). On the one-thread path and on the chunked one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "control/command_line_job.h"
#include "host/files/block_reader.h"
#include "host/signals/signals.h"
#include "host/streams/standard_streams.h"
#include "support/child_process.h"
#include "support/host_files.h"
#include "support/memory_printer.h"
#include "support/string_sink.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

// The outline: lines of LineBytes, made from their number as they are read, a level-1
// heading now and then among level-2 ones.
constexpr uint64_t LineBytes = 64;
constexpr uint64_t OutlineBytes = 24 << 20;
// Drive B, where the target goes (TemporaryDriveTest's).
constexpr int DriveB = 2;

char outlineByte(uint64_t offset) {
  const uint64_t line = offset / LineBytes;
  const uint64_t column = offset % LineBytes;
  if (column == LineBytes - 2) return '\r';
  if (column == LineBytes - 1) return '\n';
  char head[48];
  std::snprintf(head, sizeof head, ".00001 %d  heading %08llu ", line % 50 == 0 ? 1 : 2,
                static_cast<unsigned long long>(line));
  const size_t headBytes = std::strlen(head);
  return column < headBytes ? head[column] : "words of some length "[column % 21];
}

// Reads from `stallAt` on never return: the first says so on `stalled`, then sleeps through
// every signal, as a read of a file system that has stopped answering does. Nothing of the
// file object is touched once the read is in the stall.
class StallingOutline final : public InputFile {
 public:
  StallingOutline(uint64_t stallAt, bool readsAt, Handshake& stalled, std::atomic<int>& stalls)
      : stallAt_(stallAt), readsAt_(readsAt), stalled_(stalled), stalls_(stalls) {}

  size_t read(char* buffer, size_t size) override {
    const size_t got = copy(buffer, size, position_, "read");
    position_ += got;
    return got;
  }
  FileIdentity identity() const override { return FileIdentity{}; }
  bool readsAhead() const override { return true; }
  std::unique_ptr<ReadAhead> readAhead(size_t blockBytes, size_t blocks, size_t onDemand,
                                       size_t onDemandBytes) override {
    return BlockReader::start(*this, blockBytes, blocks, onDemand, onDemandBytes);
  }
  bool readsAt() const override { return readsAt_; }
  size_t readAt(char* buffer, size_t size, uint64_t offset) override {
    return copy(buffer, size, offset, "readAt");
  }
  void seekTo(uint64_t offset) override { position_ = offset; }

  /// Where the stall was met ("read" or "readAt"), as the child wrote it down.
  static std::filesystem::path noteOf(const std::filesystem::path& drive) {
    return drive / "stall.note";
  }

 private:
  size_t copy(char* buffer, size_t size, uint64_t offset, const char* call) {
    if (offset >= stallAt_ && stallAt_ < OutlineBytes) stall(stalled_, stalls_, call);
    const uint64_t end = std::min({offset + size, stallAt_, OutlineBytes});
    for (uint64_t at = offset; at < end; ++at) buffer[at - offset] = outlineByte(at);
    return static_cast<size_t>(end > offset ? end - offset : 0);
  }

  [[noreturn]] static void stall(Handshake& stalled, std::atomic<int>& stalls, const char* call) {
    if (stalls.fetch_add(1) == 0) {
      writeFile(noteOf(getenv("MORVEL_DRIVE_B")), call);
      stalled.signal();
    }
    for (;;) ::sleep(1000);
  }

  const uint64_t stallAt_;
  const bool readsAt_;
  Handshake& stalled_;
  std::atomic<int>& stalls_;
  uint64_t position_ = 0;
};

// Its one outline is the stalling one; the target is a file of the host's drive B.
class StallingFileSystem final : public FileSystem {
 public:
  StallingFileSystem(uint64_t stallAt, bool readsAt, Handshake& stalled)
      : stallAt_(stallAt), readsAt_(readsAt), stalled_(stalled) {}
  std::vector<std::string> listFiles(int) override { return {"PLAN.TLO"}; }
  std::unique_ptr<InputFile> openRead(int, std::string_view) override {
    return std::make_unique<StallingOutline>(stallAt_, readsAt_, stalled_, stalls_);
  }
  std::unique_ptr<OutputFile> create(int, std::string_view hostName,
                                     std::span<const FileIdentity> outlines) override {
    return hostFileSystem().create(DriveB, hostName, outlines);
  }
  std::unique_ptr<InputFile> openPath(std::string_view) override {
    throw ErrorCondition(cond::FileNotFound, "open");
  }
  std::unique_ptr<OutputFile> createPath(std::string_view, std::span<const FileIdentity>) override {
    throw ErrorCondition(cond::DiskNotReady, "create");
  }

 private:
  const uint64_t stallAt_;
  const bool readsAt_;
  Handshake& stalled_;
  std::atomic<int> stalls_{0};
};

// The command line's job of PLAN to `target`, unnumbered; its exit status.
int runJob(FileSystem& files, const std::string& target) {
  JobAnswers answers{"PLAN", {}, {}, {}};
  answers.settings[0] = target;
  answers.settings[4] = "n";
  StringSink screen;
  MemoryPrinterPorts ports(0);
  std::vector<std::string> reports;
  return runCommandLineJob(answers, screen, files, ports, hostStandardStreams(), hostJobSignals(),
                           reports);
}

class StalledReadTest : public TemporaryDriveTest {};

TEST_F(StalledReadTest, TerminationEndsTheRunAtOnceAndClosesTheTarget) {
  // The whole job, the reference for the bytes of a cut one.
  Handshake never;
  StallingFileSystem whole(OutlineBytes, true, never);
  ASSERT_EQ(runJob(whole, "FULL.TXT"), 0);
  const std::string full = readFile(drive_ / "FULL.TXT");
  ASSERT_GT(full.size(), OutlineBytes / 2);

  const struct {
    const char* name;
    uint64_t stallAt;
    bool readsAt;  // false: the one-thread path alone; true: chunks, where this host has them
  } cases[] = {
      {"the first read", 0, false},
      {"mid-job, one thread", 6 << 20, false},
      {"mid-job, in chunks", 6 << 20, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(drive_ / "OUT.TXT");
    Handshake stalled;
    ASSERT_TRUE(stalled.ok()) << c.name;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << c.name;
    if (pid == 0) {
      installSignalHandlers();
      endRunOnInterrupt();
      StallingFileSystem files(c.stallAt, c.readsAt, stalled);
      std::_Exit(runJob(files, "OUT.TXT"));
    }
    ASSERT_TRUE(stalled.await()) << c.name << ": the job never met the stall";
    const std::string metBy = readFile(StallingOutline::noteOf(drive_));
    ASSERT_TRUE(waitUntilAsleep(pid)) << c.name;
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    const std::optional<int> status = waitForExit(pid);
    const auto took = std::chrono::steady_clock::now() - sent;
    if (!status) {
      ADD_FAILURE() << c.name << ": the run did not end";
      continue;
    }
    EXPECT_EQ(*status, 128 + SIGTERM) << c.name;
    // Bound for a hang only: the run ends in milliseconds, the read never.
    EXPECT_LT(took, std::chrono::seconds(10)) << c.name;
    if (c.readsAt && metBy != "readAt") {
      std::cout << c.name << ": this host prints no chunks; the stall was met by " << metBy << "\n";
    }
    if (c.stallAt == 0) {
      // The open waited for its first read: nothing is opened after the signal.
      EXPECT_FALSE(std::filesystem::exists(drive_ / "OUT.TXT")) << c.name;
      continue;
    }
    const std::string cut = readFile(drive_ / "OUT.TXT");
    ASSERT_EQ(cut.size() % 128, 0u) << c.name;
    const size_t body = cut.find_last_not_of('\0');
    ASSERT_NE(body, std::string::npos) << c.name;
    EXPECT_EQ(cut[body], '\x1a') << c.name << ": no end mark";
    EXPECT_GT(body, 0u) << c.name;
    EXPECT_LT(body, full.size() / 2) << c.name << ": more than the bytes before the stall";
    EXPECT_EQ(cut.compare(0, body, full, 0, body), 0) << c.name << ": not the job's first bytes";
    EXPECT_EQ(cut.substr(0, body).find('\f'), std::string::npos) << c.name << ": a form feed";
  }
}

}  // namespace
}  // namespace morvel::testing
