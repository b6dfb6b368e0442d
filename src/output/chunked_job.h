// A job printed in chunks of the outline by a pool of workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "base/interfaces/worker_pool.h"
#include "base/print_settings.h"
#include "outline/numbering/heading_label.h"
#include "outline/numbering/level_counters.h"
#include "output/chunk_target.h"
#include "output/outline_chunk.h"

namespace morvel {

/// The chunks of one run of a job: read at offsets of `file` from `origin` on and printed by
/// `workers`, each chunk first scanned for its levels (CounterTransfer), then given its
/// starting counters in turn (the chain) and the target's next block, then laid out into that
/// block. The job's own thread writes the blocks in order, lays out itself what did not fit
/// in a chunk's block, and asks `abandoned` between chunks. The chain hands the blocks out in
/// order, so the oldest chunk always gets one: a block comes back as soon as the chunks before
/// it are written.
class ChunkedJob final {
 public:
  /// Chunks of `chunkBytes` nominal bytes, each chunk's first line looked for within
  /// `lookBytes`; `ring` chunks at once.
  ChunkedJob(InputFile& file, uint64_t origin, const LevelCounters& counters,
             const PrintSettings& settings, ChunkTarget& target, WorkerPool& workers, size_t ring,
             size_t chunkBytes, size_t lookBytes);
  ~ChunkedJob() { stop(false); }
  ChunkedJob(const ChunkedJob&) = delete;
  ChunkedJob& operator=(const ChunkedJob&) = delete;

  /// How a run ended.
  enum class End {
    Stopped,    // at the first heading not printed: `counters` and `resume` say where
    Abandoned,  // `abandoned` gave true after a chunk
  };
  /// Writes the chunks in order, up to the first heading they do not print; `counters` and
  /// `resume` (the offset of that heading's line) as it leaves them. A failed write or a block
  /// not had ends it in `failure`. `chunks` counts the chunks printed whole before the one it stops
  /// in. Raises what `abandoned` raises.
  End run(LevelCounters& counters, uint64_t& resume, uint64_t& chunks,
          const std::function<bool()>& abandoned, std::optional<ErrorCondition>& failure);

 private:
  static constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();

  // Ends the workers, once each has ended the step it is in. Where `mayLeave` and the run is
  // ending (a termination signal), workers whose read has not returned are left behind instead:
  // then true, and the job must be kept, as they still use it.
 public:
  bool stop(bool mayLeave);

 private:
  void give(OutlineChunk& chunk, uint64_t k);
  void giveBackDone();  // under the lock
  // Wakes every worker waiting for its turn in the chain (the chain broke, or the job stops).
  void wakeEveryTurn();
  void work();
  // Waits for the chunks before this one, takes its counters and a block; false when the job's
  // chunks end before it (or it has no first line, or no block).
  bool chain(OutlineChunk& chunk, bool found);
  // Lays the chunk's headings out into its block, up to the first that does not fit.
  void print(OutlineChunk& chunk, LabelBuffer& labels, ChunkLayout& layout);
  void stopAt(OutlineChunk& chunk, size_t heading);
  // On the job's thread: the chunk's headings past its block, into blocks of their own; false
  // where one of them cannot be printed so (then `counters` and `resume` stand before it).
  bool layOutRest(OutlineChunk& chunk, LevelCounters& counters, uint64_t& resume,
                  std::optional<ErrorCondition>& failure);

  InputFile& file_;
  const uint64_t origin_;
  const PrintSettings& settings_;
  ChunkTarget& target_;
  WorkerPool& workers_;
  const size_t chunkBytes_;
  const size_t lookBytes_;
  std::vector<OutlineChunk> ring_;
  // The job thread's own, for what did not fit in a chunk's block.
  LabelBuffer labels_;
  std::unique_ptr<ChunkLayout> layout_;

  // Each wait has a condition of its own, so that a change wakes only the thread it is for:
  // a wake costs a system call and a switch on both sides, and a job hands over hundreds of
  // chunks.
  std::mutex mutex_;
  std::condition_variable given_;  // the workers: a chunk in work_, or the stop
  std::condition_variable done_;   // the job's thread: chunk awaited_ done, or a worker gone
  // turns_[k % ring]: the worker of chunk k, waiting for its turn in the chain.
  std::unique_ptr<std::condition_variable[]> turns_;
  uint64_t awaited_ = Never;  // the chunk the job's thread waits for
  std::deque<OutlineChunk*> work_;
  uint64_t chained_ = 0;         // chunks that took their counters
  LevelCounters chainCounters_;  // the counters after them
  uint64_t brokenFrom_ = Never;  // the first chunk not printed
  bool started_ = false;         // the workers run work()
  bool stopping_ = false;
  int running_ = 0;                                    // workers in work()
  int reading_ = 0;                                    // workers in a chunk's read
  std::vector<std::unique_ptr<ChunkLayout>> layouts_;  // one a worker
  size_t nextLayout_ = 0;
};

}  // namespace morvel
