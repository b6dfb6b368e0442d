// The reader thread of an outline: blocks in order up to the end, every signal blocked in it, a
// failed read raised in its place after the blocks before it, a termination seen at once, and
// a reader that goes before the end stops.
#include "host/files/block_reader.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "host/signals/signals.h"
#include "support/child_process.h"

namespace morvel::testing {
namespace {

constexpr size_t Block = 1000;
constexpr size_t Blocks = 3;

// `bytes`, handed out at most `step` at a time; reads past `failAt` raise `code` (a
// termination when `code` is 0). Notes the signal mask of each read's thread.
class SourceFile final : public InputFile {
 public:
  explicit SourceFile(std::string bytes, size_t step = SIZE_MAX, size_t failAt = SIZE_MAX,
                      int16_t code = cond::DiskMediaError)
      : bytes_(std::move(bytes)), step_(step), failAt_(failAt), code_(code) {}
  size_t read(char* buffer, size_t size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    masks_.push_back(mask);
    if (position_ >= failAt_) {
      if (code_ == 0) {
        requestTermination(SIGTERM);  // as a signal arriving during the read
        throw TerminationSignal{SIGTERM};
      }
      throw ErrorCondition(code_, "read");
    }
    const size_t end = std::min({bytes_.size(), position_ + std::min(size, step_), failAt_});
    const size_t count = end - position_;
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ = end;
    return count;
  }
  FileIdentity identity() const override { return {}; }
  std::vector<sigset_t> masks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return masks_;
  }

 private:
  std::mutex mutex_;
  std::string bytes_;
  size_t step_;
  size_t failAt_;
  int16_t code_;
  size_t position_ = 0;
  std::vector<sigset_t> masks_;
};

std::string bytesOf(size_t size) {
  std::string bytes(size, ' ');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return bytes;
}

// Everything `reader` hands over up to the end, or up to a condition, named in `failure`.
std::string readAll(BlockReader& reader, std::string* failure = nullptr) {
  std::string got;
  try {
    for (;;) {
      size_t size = 0;
      const char* bytes = reader.next(size);
      if (size == 0) break;
      EXPECT_LE(size, Block);
      got.append(bytes, size);
    }
  } catch (const ErrorCondition& condition) {
    if (failure != nullptr) *failure = std::to_string(condition.code());
  }
  return got;
}

TEST(BlockReader, BlocksComeInOrderUpToTheEndAndTheEndStays) {
  for (size_t size : {size_t{0}, size_t{1}, Block - 1, Block, Block * Blocks, Block * 20 + 7}) {
    for (size_t step : {size_t{SIZE_MAX}, size_t{333}}) {
      SourceFile file(bytesOf(size), step);
      auto reader = BlockReader::start(file, Block, Blocks);
      ASSERT_TRUE(reader);
      EXPECT_EQ(readAll(*reader), bytesOf(size)) << size << " bytes, reads of " << step;
      size_t again = 99;
      EXPECT_EQ(reader->next(again), nullptr);
      EXPECT_EQ(again, 0u) << "the end stays, " << size << " bytes";
    }
  }
}

TEST(BlockReader, FailedReadIsRaisedAfterTheBlocksBeforeItAndStays) {
  for (size_t failAt : {size_t{0}, size_t{10}, Block * 2, Block * 7 + 5}) {
    SourceFile file(bytesOf(Block * 10), SIZE_MAX, failAt, cond::DiskNotReady);
    auto reader = BlockReader::start(file, Block, Blocks);
    ASSERT_TRUE(reader);
    std::string failure;
    EXPECT_EQ(readAll(*reader, &failure), bytesOf(failAt)) << "failing at " << failAt;
    EXPECT_EQ(failure, std::to_string(cond::DiskNotReady)) << "failing at " << failAt;
    size_t size = 0;
    try {
      reader->next(size);
      ADD_FAILURE() << "no condition after the failure, failing at " << failAt;
    } catch (const ErrorCondition& condition) {
      EXPECT_EQ(condition.code(), cond::DiskNotReady);
    }
  }
}

TEST(BlockReader, EverySignalIsBlockedInItsThreadAndNoneMoreInTheCaller) {
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  SourceFile file(bytesOf(Block * 5));
  {
    auto reader = BlockReader::start(file, Block, Blocks);
    ASSERT_TRUE(reader);
    readAll(*reader);
  }
  ASSERT_FALSE(file.masks().empty());
  for (const sigset_t& mask : file.masks()) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, SIGRTMIN}) {
      EXPECT_EQ(sigismember(&mask, signal), 1) << "signal " << signal;
    }
  }
  sigset_t after;
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  for (int signal = 1; signal < SIGRTMIN; ++signal) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << "signal " << signal;
  }
}

TEST(BlockReader, AReaderThatGoesBeforeTheEndStops) {
  for (size_t taken : {size_t{0}, size_t{1}, size_t{5}}) {
    SourceFile file(bytesOf(Block * 50));
    auto reader = BlockReader::start(file, Block, Blocks);
    ASSERT_TRUE(reader);
    std::string got;
    for (size_t i = 0; i < taken; ++i) {
      size_t size = 0;
      const char* bytes = reader->next(size);
      got.append(bytes, size);
    }
    EXPECT_EQ(got, bytesOf(Block * taken));
    reader.reset();  // joins the thread, which waits for a free block: no hang
    // Only as far ahead as its blocks let it.
    EXPECT_LE(file.masks().size(), taken + Blocks + 1);
  }
}

TEST(BlockReader, ATerminationDuringAReadIsSeenAtOnce) {
  const std::string report = inChild([] {
    SourceFile file(bytesOf(Block * 10), SIZE_MAX, Block * 4, 0);
    auto reader = BlockReader::start(file, Block, Blocks);
    if (!reader) return std::string("no thread");
    try {
      readAll(*reader);
    } catch (const TerminationSignal& signal) {
      return "terminated " + std::to_string(signal.signalNumber);
    }
    return std::string("no termination");
  });
  EXPECT_EQ(report, "terminated " + std::to_string(SIGTERM));
}

}  // namespace
}  // namespace morvel::testing
