// Chunks are read at offsets and printed by workers, each chunk first scanned for its levels
// (CounterTransfer), then given its starting counters in turn (the chain) and the target's
// next block, then laid out into that block. The job's own thread writes the blocks in order
// and asks `abandoned` between them. The chain also hands the blocks out in order, so the
// oldest chunk always gets one: a block comes back as soon as the chunks before it are written.
#include "control/chunked_printing.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/error_condition.h"
#include "base/text_limits.h"
#include "host/signals/signal_free_thread.h"
#include "host/signals/termination_wait.h"
#include "outline/common_heading.h"
#include "outline/counter_transfer.h"
#include "outline/label_buffer.h"
#include "output/chunk_target.h"

namespace morvel {

namespace {

// Bytes read before a chunk's nominal start: a sure line start looks back three bytes.
constexpr size_t Before = 3;
constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();

// A common heading as the scan found it, for the layout to take without reading its line again.
struct ScannedHeading {
  uint16_t taken;  // the line's length with its line end
  uint8_t text;    // where in the line the text begins
  uint8_t textSize;
  int16_t level;
};
static_assert(MaxLineBytes <= 255, "a common line's text lies within its first 255 bytes");

struct Chunk {
  enum class State { Free, Given, Done, Void };
  State state = State::Free;
  uint64_t index = 0;

  std::unique_ptr<char[]> bytes;
  uint64_t readFrom = 0;  // where in the file bytes[0] stands
  size_t size = 0;
  size_t begin = 0;    // its first line
  size_t end = 0;      // where its lines end: the next chunk's first line, or where it stops
  bool stops = false;  // the job's chunks end with this one, at `end`
  CounterTransfer transfer;
  std::vector<ScannedHeading> headings;
  LevelCounters start;
  LevelCounters finish;  // after its lines, as the chain hands on
  char* block = nullptr;
  size_t used = 0;
  int row = 1;  // where the chunk left the screen's cursor (ChunkLayout)
  int column = 1;
  std::optional<ErrorCondition> failure;  // no block could be had
};

class ChunkedJob final {
 public:
  ChunkedJob(InputFile& file, uint64_t origin, const LevelCounters& counters,
             const PrintSettings& settings, ChunkTarget& target, size_t ring, const ChunkPlan& plan)
      : file_(file),
        origin_(origin),
        settings_(settings),
        target_(target),
        plan_(plan),
        ring_(ring),
        chainCounters_(counters) {
    for (Chunk& chunk : ring_) {
      chunk.bytes = std::make_unique_for_overwrite<char[]>(Before + plan_.chunkBytes +
                                                           plan_.lookBytes + TextSlack);
    }
    // Everything a worker needs is taken here, where a failed allocation means no chunks.
    for (int i = 0; i < plan_.workers; ++i) layouts_.push_back(target_.newLayout(settings_));
    threads_.reserve(static_cast<size_t>(plan_.workers));
    try {
      for (int i = 0; i < plan_.workers; ++i) {
        ChunkLayout* layout = layouts_[static_cast<size_t>(i)].get();
        threads_.push_back(startSignalFreeThread([this, layout] { work(*layout); }));
        std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
      }
    } catch (...) {
      stop(false);
      throw;
    }
  }

  ~ChunkedJob() { stop(false); }
  ChunkedJob(const ChunkedJob&) = delete;
  ChunkedJob& operator=(const ChunkedJob&) = delete;

  // Writes the chunks in order; a failed write ends it, in `failure`.
  ChunkedEnd run(LevelCounters& counters, uint64_t& resume, const std::function<bool()>& abandoned,
                 std::optional<ErrorCondition>& failure) {
    resume = origin_;
    for (uint64_t k = 0; k < ring_.size(); ++k) give(ring_[k], k);
    for (uint64_t k = 0;; ++k) {
      Chunk& chunk = ring_[k % ring_.size()];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker's read may never return (a stalled file system): a termination signal ends
        // the wait all the same.
        waitUnlessTerminated(changed_, lock, [&chunk] {
          return chunk.state == Chunk::State::Done || chunk.state == Chunk::State::Void;
        });
      }
      if (chunk.state == Chunk::State::Void) {
        failure = chunk.failure;
        return ChunkedEnd::Stopped;  // on from the last chunk written, which meets the cause
      }
      char* block = chunk.block;
      chunk.block = nullptr;
      try {
        target_.write(block, chunk.used, chunk.row, chunk.column);
      } catch (const ErrorCondition& condition) {
        failure = condition;
        return ChunkedEnd::Stopped;
      }
      counters = chunk.finish;
      resume = chunk.readFrom + chunk.end;
      // The next chunk was laid out from column 1.
      if (chunk.column != 1) chunk.stops = true;
      // Also after the last chunk: a signal during its headings is seen before the form feed.
      if (abandoned()) return ChunkedEnd::Abandoned;
      if (chunk.stops) return ChunkedEnd::Stopped;
      give(chunk, k + ring_.size());
    }
  }

  // Ends the workers, once each has ended the step it is in. Where `mayLeave` and the run is
  // ending (a termination signal), workers whose read has not returned are left behind instead
  // (detached): then true, and the job must be kept, as they still use it.
  bool stop(bool mayLeave) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_) return false;
    stopped_ = true;
    stopping_ = true;
    changed_.notify_all();
    // A worker may wait for a block that only a chunk done and not written holds; the others
    // end at once, or are in a read, which ReadGrace is given once the run is ending.
    const auto ended = [this] {
      giveBackDone();
      return running_ == 0;
    };
    bool leaving = false;
    while (!ended()) {
      if (mayLeave && !waitUnlessLeftBehind(changed_, lock, ended) && running_ == reading_) {
        noteReadLeftBehind();
        leaving = true;
        break;
      }
      changed_.wait_for(lock, TerminationLookEvery);
    }
    lock.unlock();
    for (std::thread& thread : threads_) {
      if (leaving) {
        thread.detach();
      } else {
        thread.join();
      }
    }
    return leaving;
  }

 private:
  uint64_t nominal(uint64_t k) const { return origin_ + k * plan_.chunkBytes; }

  void give(Chunk& chunk, uint64_t k) {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk.state = Chunk::State::Given;
    chunk.index = k;
    work_.push_back(&chunk);
    changed_.notify_all();
  }

  // Under the lock.
  void giveBackDone() {
    for (Chunk& chunk : ring_) {
      if (chunk.block != nullptr && chunk.state == Chunk::State::Done) {
        target_.giveBack(chunk.block);
        chunk.block = nullptr;
      }
    }
  }

  void work(ChunkLayout& layout) {
    LabelBuffer labels;
    for (;;) {
      Chunk* chunk;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !work_.empty() || stopping_; });
        if (stopping_) {
          --running_;
          changed_.notify_all();
          return;
        }
        chunk = work_.front();
        work_.pop_front();
        ++reading_;
      }
      const bool found = read(*chunk);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        --reading_;
      }
      if (found) scan(*chunk);
      const bool chained = chain(*chunk, found);
      if (chained) print(*chunk, labels, layout);
      std::lock_guard<std::mutex> lock(mutex_);
      // Once the job stops, no chunk keeps a block: a worker may wait for one.
      chunk->state = chained && !stopping_ ? Chunk::State::Done : Chunk::State::Void;
      if (chunk->state == Chunk::State::Void && chunk->block != nullptr) {
        target_.giveBack(chunk->block);
        chunk->block = nullptr;
      }
      changed_.notify_all();
    }
  }

  // Reads the chunk and finds its lines' bounds; false when its first line cannot be found.
  bool read(Chunk& chunk) {
    const uint64_t k = chunk.index;
    chunk.readFrom = k == 0 ? origin_ : nominal(k) - Before;
    chunk.begin = 0;
    chunk.stops = false;
    chunk.transfer = CounterTransfer{};
    chunk.headings.clear();
    chunk.failure.reset();
    const size_t wanted = static_cast<size_t>(nominal(k + 1) + plan_.lookBytes - chunk.readFrom);
    size_t size = 0;
    try {
      // A read that returns once the run has begun to end reads no further.
      while (size < wanted && pendingTermination() == 0) {
        const size_t got =
            file_.readAt(chunk.bytes.get() + size, wanted - size, chunk.readFrom + size);
        if (got == 0) break;
        size += got;
      }
    } catch (const ErrorCondition&) {
      // The bytes before the failure are printed; the job's own reading then meets it.
    }
    chunk.size = size;
    if (k > 0) {
      const size_t last = std::min(Before + plan_.lookBytes, size);
      chunk.begin = findSureLineStart(chunk.bytes.get(), Before, last);
      if (chunk.begin > last) return false;
    }
    const size_t next = static_cast<size_t>(nominal(k + 1) - chunk.readFrom);
    if (size < next) {
      chunk.end = size;  // the file ends within the chunk
      chunk.stops = true;
      return true;
    }
    const size_t last = std::min(next + plan_.lookBytes, size);
    chunk.end = findSureLineStart(chunk.bytes.get(), std::max(next, Before), last);
    if (chunk.end > last) {
      chunk.end = next;  // its lines go on past the place of the next one's first line
      chunk.stops = true;
    }
    return true;
  }

  // Follows the chunk's lines for their levels; stops the chunk at the first uncommon one.
  void scan(Chunk& chunk) {
    size_t at = chunk.begin;
    while (at < chunk.end) {
      HeadingView heading;
      const size_t taken = takeCommonHeading(chunk.bytes.get() + at, chunk.size - at, heading);
      if (taken == 0) {
        chunk.stops = true;
        break;
      }
      try {
        chunk.headings.push_back(
            ScannedHeading{static_cast<uint16_t>(taken),
                           static_cast<uint8_t>(heading.text.data() - (chunk.bytes.get() + at)),
                           static_cast<uint8_t>(heading.text.size()), heading.level});
      } catch (const std::bad_alloc&) {
        // No room to note more: the job's own thread prints on from here.
        chunk.stops = true;
        break;
      }
      chunk.transfer.add(heading.level);
      at += taken;
    }
    chunk.end = at;
  }

  // Waits for the chunks before this one, takes its counters and a block; false when the job's
  // chunks end before it (or it has no first line, or no block).
  bool chain(Chunk& chunk, bool found) {
    const uint64_t k = chunk.index;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!found) {
      brokenFrom_ = std::min(brokenFrom_, k);
      changed_.notify_all();
      return false;
    }
    changed_.wait(lock, [this, k] { return chained_ == k || brokenFrom_ <= k || stopping_; });
    if (brokenFrom_ <= k || stopping_) return false;
    chunk.start = chainCounters_;
    chunk.finish = chunk.transfer.after(chunk.start);
    lock.unlock();
    std::optional<ErrorCondition> failure;
    char* block = nullptr;
    try {
      block = target_.take();
    } catch (const ErrorCondition& condition) {
      failure = condition;
    }
    lock.lock();
    chunk.block = block;
    chunk.failure = failure;
    chainCounters_ = chunk.finish;
    chained_ = k + 1;
    if (failure) brokenFrom_ = std::min(brokenFrom_, k);
    if (chunk.stops) brokenFrom_ = std::min(brokenFrom_, k + 1);
    changed_.notify_all();
    return !failure && !stopping_;
  }

  // Lays the chunk's headings out into its block; stops the chunk before the first heading
  // whose label or layout the job's own steps must give.
  void print(Chunk& chunk, LabelBuffer& labels, ChunkLayout& layout) {
    LevelCounters counters = chunk.start;
    layout.start(chunk.block, target_.blockBytes());
    const char* line = chunk.bytes.get() + chunk.begin;
    for (auto heading = chunk.headings.begin(); heading != chunk.headings.end(); ++heading) {
      const std::string_view text(line + heading->text, heading->textSize);
      std::string_view label;
      const bool numbered = labels.number(heading->level, settings_, counters, label);
      if (!numbered || !layout.put(heading->level, text, label)) [[unlikely]] {
        // The counters as the headings before this one left them (a label not formed left them
        // so already).
        if (numbered) counters = countersAfter(chunk, heading);
        stopEarly(chunk, static_cast<size_t>(line - chunk.bytes.get()));
        break;
      }
      line += heading->taken;
    }
    chunk.finish = counters;
    chunk.used = layout.used();
    chunk.row = layout.row();
    chunk.column = layout.column();
  }

  // The counters after the chunk's headings before `stop`.
  static LevelCounters countersAfter(const Chunk& chunk,
                                     std::vector<ScannedHeading>::const_iterator stop) {
    CounterTransfer transfer;
    for (auto heading = chunk.headings.cbegin(); heading != stop; ++heading) {
      transfer.add(heading->level);
    }
    return transfer.after(chunk.start);
  }

  void stopEarly(Chunk& chunk, size_t at) {
    chunk.end = at;
    chunk.stops = true;
    std::lock_guard<std::mutex> lock(mutex_);
    brokenFrom_ = std::min(brokenFrom_, chunk.index + 1);
  }

  InputFile& file_;
  const uint64_t origin_;
  const PrintSettings& settings_;
  ChunkTarget& target_;
  const ChunkPlan plan_;
  std::vector<Chunk> ring_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk*> work_;
  uint64_t chained_ = 0;         // chunks that took their counters
  LevelCounters chainCounters_;  // the counters after them
  uint64_t brokenFrom_ = Never;  // the first chunk not printed
  bool stopping_ = false;
  bool stopped_ = false;
  int running_ = 0;                                    // workers started and not ended
  int reading_ = 0;                                    // workers in a chunk's read
  std::vector<std::unique_ptr<ChunkLayout>> layouts_;  // one a worker
  std::vector<std::thread> threads_;
};

}  // namespace

int chunkWorkersOfThisHost() {
  // A worker per core, the job's own thread and the writer's left a core of their own where
  // there are cores enough; beyond three the writer is the limit.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 3 ? static_cast<int>(std::min(3u, cores - 1)) : 0;
}

ChunkedEnd printInChunks(OutlineReader& reader, const PrintSettings& settings,
                         LevelCounters& counters, PrintChannel& channel,
                         const std::function<bool()>& abandoned, const ChunkPlan& plan) {
  if (plan.workers <= 0 || !channel.takesChunks(plan.startWriterNow)) return ChunkedEnd::NotRun;
  uint64_t origin = 0;
  InputFile* file = reader.fileAt(origin);
  if (file == nullptr) return ChunkedEnd::NotRun;
  // Two chunks more than workers: one being written, one waiting to be.
  const size_t ring = static_cast<size_t>(plan.workers) + 2;
  // Threads and blocks are for speed only: where they cannot be had, the job prints on by
  // itself, from origin (the reader stands there).
  std::unique_ptr<ChunkTarget> target;
  try {
    target = channel.chunkTarget(plan.startWriterNow, ring);
  } catch (const std::bad_alloc&) {
    return ChunkedEnd::NotRun;
  }
  if (!target) return ChunkedEnd::NotRun;
  uint64_t resume = origin;
  std::optional<ErrorCondition> failure;
  std::unique_ptr<ChunkedJob> job;
  try {
    job = std::make_unique<ChunkedJob>(*file, origin, counters, settings, *target, ring, plan);
  } catch (const std::system_error&) {
    return ChunkedEnd::NotRun;
  } catch (const std::bad_alloc&) {
    return ChunkedEnd::NotRun;
  }
  ChunkedEnd end;
  try {
    end = job->run(counters, resume, abandoned, failure);
  } catch (...) {
    // A termination signal: a worker whose read does not return is left behind, with the job.
    if (job->stop(true)) (void)job.release();
    throw;
  }
  if (job->stop(true)) (void)job.release();
  job.reset();
  if (failure) target->fail(*failure);
  if (end != ChunkedEnd::Stopped) return end;
  reader.resumeAt(resume);
  return resume - origin < plan.chunkBytes ? ChunkedEnd::StoppedSoon : ChunkedEnd::Stopped;
}

}  // namespace morvel
