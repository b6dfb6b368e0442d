// A job in chunks on the shapes that used to stop it: its workers are started once, and a
// chunk whose output outgrows its block is finished by the job's own thread, in the bytes the
// general steps give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/threads/worker_threads.h"
#include "output/chunked_printing.h"
#include "support/two_paths.h"

namespace morvel {
namespace {

using testing::JobHost;
using testing::JobResult;
using testing::printJob;

// The workers of a job, counting how often they are started and given a run of chunks.
struct PoolCount {
  int pools = 0;
  int runs = 0;
};

class CountedPool final : public WorkerPool {
 public:
  CountedPool(std::unique_ptr<WorkerPool> pool, PoolCount& count)
      : WorkerPool(pool->size()), pool_(std::move(pool)), count_(count) {}
  void start(std::function<void()> task) override {
    ++count_.runs;
    pool_->start(std::move(task));
  }
  void wait() override { pool_->wait(); }
  void leaveBehind() override { pool_->leaveBehind(); }
  bool leftBehind() const override { return pool_->leftBehind(); }

 private:
  std::unique_ptr<WorkerPool> pool_;
  PoolCount& count_;
};

ChunkPlan countedPlan(PoolCount& count, int workers, size_t chunkBytes) {
  ChunkPlan plan;
  plan.workers = workers;
  plan.chunkBytes = chunkBytes;
  plan.lookBytes = 300;
  plan.startWriterNow = true;
  plan.startWorkers = [&count](int n) -> std::unique_ptr<WorkerPool> {
    ++count.pools;
    return std::make_unique<CountedPool>(startWorkerThreads(n), count);
  };
  return plan;
}

JobHost hostFor(const char* target) {
  JobHost host;
  host.target = target;
  host.plainScreen = std::string(target) == "SCRN:";
  return host;
}

// Headings of levels 1 to 4, each a long text of short words; a level 1 every 50 headings
// keeps the counters short of the largest code.
std::string longHeadings(int count) {
  std::string outline;
  for (int n = 0; n < count; ++n) {
    outline += ".00001 " + std::to_string(n % 50 == 0 ? 1 : 2 + n % 3) + "  heading";
    for (int word = 0; word < 30; ++word) outline += " w" + std::to_string(word);
    outline += "\r\n";
  }
  return outline;
}

TEST(ChunkedJobTest, ChunksThatStopAgainAndAgainStartTheWorkersOnce) {
  // Every eighth line ends in 13 alone, which no chunk takes: the chunks stop there, the job
  // prints the line and goes on in chunks.
  std::string outline;
  for (int n = 0; n < 400; ++n) {
    outline += ".00001 " + std::to_string(1 + n % 3) + "  heading " + std::to_string(n) +
               (n % 8 == 7 ? "\r" : "\r\n");
  }
  PrintSettings settings;
  settings.chooseLabels();
  for (const char* target : {"OUT.TXT", "SCRN:"}) {
    const JobHost alone = hostFor(target);
    const JobResult general = printJob(outline, settings, alone, false);
    PoolCount count;
    JobHost host = alone;
    host.chunks = countedPlan(count, 2, 64);
    const JobResult inChunks = printJob(outline, settings, host, true);
    EXPECT_EQ(inChunks.bytes, general.bytes) << target;
    EXPECT_EQ(count.pools, 1) << target;
    EXPECT_GT(count.runs, 20) << target;  // the chunks did stop and go on many times
  }
}

TEST(ChunkedJobTest, AChunkThatOutgrowsItsBlockIsFinishedByTheJob) {
  // Each line of these settings is margin blanks mostly: a chunk's output is many times its
  // outline, and the first chunks' outgrow a block of a megabyte.
  const struct {
    const char* name;
    int16_t margin;
    int16_t width;
    int16_t indent;
  } cases[] = {
      {"a wide margin", 1000, 66, 3},
      {"a narrow width, deep indents", 80, 20, 5},
  };
  // More headings than the job prints one by one before it tries chunks again, where they
  // stopped in their first chunk: a job that stops runs chunks twice.
  const std::string outline = longHeadings(4500);
  for (const auto& c : cases) {
    PrintSettings settings;
    settings.leftMargin = c.margin;
    settings.lineWidth = c.width;
    settings.indentPerLevel = c.indent;
    settings.chooseLabels();
    for (const char* target : {"OUT.TXT", "SCRN:"}) {
      const JobHost alone = hostFor(target);
      const JobResult general = printJob(outline, settings, alone, false);
      ASSERT_EQ(general.condition, "") << c.name;
      ASSERT_GT(general.bytes.size(), 4u << 20) << c.name;
      PoolCount count;
      JobHost host = alone;
      host.chunks = countedPlan(count, 3, 256 * 1024);
      const JobResult inChunks = printJob(outline, settings, host, true);
      EXPECT_EQ(inChunks.condition, general.condition) << c.name << ", " << target;
      EXPECT_EQ(inChunks.bytes, general.bytes) << c.name << ", " << target;
      // One run of chunks for the whole job: no chunk stopped it.
      EXPECT_EQ(count.pools, 1) << c.name << ", " << target;
      EXPECT_EQ(count.runs, 1) << c.name << ", " << target;
    }
  }
}

TEST(ChunkedJobTest, ChunksThatAllOutgrowTheirBlocksNeverWaitForABlockTheyHold) {
  // Every chunk of a wide margin outgrows its block of a megabyte, and there are more chunks
  // than the ring holds: while the job's thread lays out the rest of each, the chunks after it
  // hold blocks of their own, and the job's thread must still get one.
  const std::string outline = longHeadings(5000);
  PrintSettings settings;
  settings.leftMargin = 1000;
  settings.chooseLabels();
  for (const char* target : {"OUT.TXT", "SCRN:"}) {
    const JobHost alone = hostFor(target);
    const JobResult general = printJob(outline, settings, alone, false);
    ASSERT_EQ(general.condition, "") << target;
    PoolCount count;
    JobHost host = alone;
    host.chunks = countedPlan(count, 3, 64 * 1024);
    const JobResult inChunks = printJob(outline, settings, host, true);
    EXPECT_EQ(inChunks.condition, general.condition) << target;
    EXPECT_EQ(inChunks.bytes, general.bytes) << target;
    EXPECT_EQ(count.runs, 1) << target;
  }
}

}  // namespace
}  // namespace morvel
