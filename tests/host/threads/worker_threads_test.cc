// The worker pool's threads, and the count of processors and workers the host gives.
#include "host/threads/worker_threads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "host/threads/processors.h"

namespace morvel {
namespace {

TEST(WorkerThreadsTest, EveryWorkerRunsEachTaskOnceOnTheSameThreads) {
  const std::unique_ptr<WorkerPool> pool = startWorkerThreads(3);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->size(), 3);
  std::mutex mutex;
  std::set<std::thread::id> firstRound;
  for (int round = 0; round < 50; ++round) {
    // The task captures runs and ids by reference, and both end with the round, so wait must
    // return before they are read or go away. The set needs the lock; the counter is atomic.
    std::atomic<int> runs{0};
    std::set<std::thread::id> ids;
    pool->start([&] {
      ++runs;
      std::lock_guard<std::mutex> lock(mutex);
      ids.insert(std::this_thread::get_id());
    });
    pool->wait();
    EXPECT_EQ(runs.load(), 3) << "round " << round;
    // Three runs could also come from one quick thread; three different ids rule that out.
    ASSERT_EQ(ids.size(), 3u) << "round " << round;
    if (round == 0) firstRound = ids;
    EXPECT_EQ(ids, firstRound) << "round " << round;  // no thread started anew
    EXPECT_EQ(ids.count(std::this_thread::get_id()), 0u);
  }
}

TEST(WorkerThreadsTest, UsableProcessorsFollowTheAffinity) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_GE(usableProcessors(), 1);
  EXPECT_LE(usableProcessors(), CPU_COUNT(&before));
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  // Narrows the calling thread to the first processor it may use. The count is kept in a variable
  // and the old mask put back before the check.
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int processors = usableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(processors, 1);
}

TEST(WorkerThreadsTest, WorkersAskedAreAWholeNumberUpToEight) {
  // Too large a number is cut to 8, but text that is not a plain number counts as not asked. Zero
  // is a real answer, distinct from unset.
  const struct {
    const char* value;  // nullptr: unset
    std::optional<int> asked;
  } cases[] = {
      {nullptr, std::nullopt},
      {"0", 0},
      {"3", 3},
      {"8", 8},
      {"99", 8},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"2x", std::nullopt},
      {" 2", std::nullopt},
  };
  const char* saved = getenv("MORVEL_WORKERS");
  // Copied because setenv and unsetenv may invalidate the string getenv points to.
  const std::optional<std::string> before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      unsetenv("MORVEL_WORKERS");
    } else {
      setenv("MORVEL_WORKERS", c.value, 1);
    }
    // EXPECT rather than ASSERT, so a failing row does not skip restoring the variable below.
    EXPECT_EQ(workersAsked(), c.asked) << (c.value ? c.value : "unset");
  }
  if (before) {
    setenv("MORVEL_WORKERS", before->c_str(), 1);
  } else {
    unsetenv("MORVEL_WORKERS");
  }
}

}  // namespace
}  // namespace morvel
