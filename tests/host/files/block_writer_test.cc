// The writer thread of a disk file: blocks in order, every signal blocked in it, a failed write
// raised at a later hand-over with only whole records left, nothing queued lost.
#include "host/files/block_writer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/error_condition.h"

namespace morvel::testing {
namespace {

constexpr size_t Block = 1024;
constexpr size_t Blocks = 3;
constexpr size_t Record = 128;

// A file that takes `limit` bytes, then fails; it notes the signal mask of each write's thread.
class LimitedFile final : public OutputFile {
 public:
  explicit LimitedFile(size_t limit = SIZE_MAX, int16_t code = cond::DiskFull)
      : limit_(limit), code_(code) {}
  void write(const char* data, size_t size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    masks_.push_back(mask);
    size_t room = limit_ - std::min(limit_, bytes_.size());
    bytes_.append(data, std::min(size, room));
    if (size > room) throw ErrorCondition(code_, "write");
  }
  void truncateToMultipleOf(size_t unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    bytes_.resize(bytes_.size() / unit * unit);
  }
  void close() override {}

  std::string bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }
  std::vector<sigset_t> masks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return masks_;
  }

 private:
  std::mutex mutex_;
  size_t limit_;
  int16_t code_;
  std::string bytes_;
  std::vector<sigset_t> masks_;
};

// Fills `block` with `size` bytes of the block's number, as the file should receive them.
std::string fill(char* block, size_t size, size_t number) {
  std::string bytes(size, static_cast<char>('a' + number % 26));
  std::memcpy(block, bytes.data(), size);
  return bytes;
}

TEST(BlockWriter, BlocksReachTheFileInOrderAndFinishWaitsForAll) {
  for (size_t count : {size_t{0}, size_t{1}, Blocks, size_t{50}}) {
    LimitedFile file;
    std::string expected;
    auto writer = BlockWriter::start(file, Block, Blocks, Record);
    ASSERT_TRUE(writer);
    char* block = writer->firstBlock();
    for (size_t i = 0; i < count; ++i) {
      size_t size = i + 1 == count ? Block / 2 : Block;  // the last one short, as at close
      expected += fill(block, size, i);
      block = writer->handOver(block, size);
    }
    writer->finish();
    EXPECT_EQ(file.bytes(), expected) << count << " blocks";
  }
}

TEST(BlockWriter, QueuedBlocksAreWrittenWhenTheWriterGoesWithoutFinish) {
  LimitedFile file;
  std::string expected;
  {
    auto writer = BlockWriter::start(file, Block, Blocks, Record);
    ASSERT_TRUE(writer);
    char* block = writer->firstBlock();
    for (size_t i = 0; i < 10; ++i) {
      expected += fill(block, Block, i);
      block = writer->handOver(block, Block);
    }
  }
  EXPECT_EQ(file.bytes(), expected);
}

TEST(BlockWriter, EverySignalIsBlockedInItsThreadAndNoneMoreInTheCaller) {
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  LimitedFile file;
  auto writer = BlockWriter::start(file, Block, Blocks, Record);
  ASSERT_TRUE(writer);
  char* block = writer->firstBlock();
  fill(block, Block, 0);
  writer->handOver(block, Block);
  writer->finish();
  sigset_t after;
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  std::vector<sigset_t> masks = file.masks();
  ASSERT_EQ(masks.size(), 1u);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGWINCH, SIGCONT, SIGIO, SIGUSR1,
                           SIGALRM, SIGPIPE, SIGRTMIN, SIGRTMAX}) {
    EXPECT_EQ(sigismember(&masks[0], signalNumber), 1) << "signal " << signalNumber;
    EXPECT_EQ(sigismember(&after, signalNumber), sigismember(&before, signalNumber))
        << "the caller's mask changed for signal " << signalNumber;
  }
}

// A write that fails is raised by a later hand-over or by finish, never lost: after the block
// that failed, no more hand-overs can succeed than there are blocks to fill, and the file keeps
// the whole records written before, nothing after.
TEST(BlockWriter, FailedWriteIsRaisedLaterWithWholeRecordsOnly) {
  struct Case {
    const char* name;
    size_t limit;
    int16_t code;
    size_t blocks;  // handed over before finish
    size_t kept;
  };
  const Case Cases[] = {
      {"full in the fifth block", 4 * Block + 300, cond::DiskFull, 30, 4 * Block + 256},
      {"full at a block's edge", 6 * Block, cond::DiskFull, 30, 6 * Block},
      {"full in the first record", 100, cond::DiskFull, 30, 0},
      {"media error in the last block", 2 * Block + 5, cond::DiskMediaError, 3, 2 * Block},
  };
  for (const Case& c : Cases) {
    LimitedFile file(c.limit, c.code);
    std::string expected;
    auto writer = BlockWriter::start(file, Block, Blocks, Record);
    ASSERT_TRUE(writer);
    char* block = writer->firstBlock();
    size_t failedBlock = c.limit / Block;
    size_t handedOver = 0;
    int16_t raised = 0;
    try {
      for (; handedOver < c.blocks; ++handedOver) {
        expected += fill(block, Block, handedOver);
        block = writer->handOver(block, Block);
      }
      writer->finish();
    } catch (const ErrorCondition& condition) {
      raised = condition.code();
    }
    EXPECT_EQ(raised, c.code) << c.name;
    if (handedOver < c.blocks) {
      EXPECT_LE(handedOver, failedBlock + Blocks - 1) << c.name << ": raised too late";
    }
    EXPECT_EQ(file.bytes(), expected.substr(0, c.kept)) << c.name;
    // Once failed, every later call raises the same.
    EXPECT_THROW(writer->handOver(block, Block), ErrorCondition) << c.name;
    EXPECT_THROW(writer->finish(), ErrorCondition) << c.name;
    writer.reset();
    EXPECT_EQ(file.bytes().size(), c.kept) << c.name << ": written after the failure";
  }
}

}  // namespace
}  // namespace morvel::testing
