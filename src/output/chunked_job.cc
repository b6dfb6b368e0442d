#include "output/chunked_job.h"

#include <algorithm>
#include <string_view>

#include "base/interfaces/termination.h"
#include "outline/numbering/heading_numbering.h"

namespace morvel {

ChunkedJob::ChunkedJob(InputFile& file, uint64_t origin, const LevelCounters& counters,
                       const PrintSettings& settings, ChunkTarget& target, WorkerPool& workers,
                       size_t ring, size_t chunkBytes, size_t lookBytes)
    : file_(file),
      origin_(origin),
      settings_(settings),
      target_(target),
      workers_(workers),
      chunkBytes_(chunkBytes),
      lookBytes_(lookBytes),
      ring_(ring),
      layout_(target.newLayout(settings)),
      turns_(std::make_unique<std::condition_variable[]>(ring)),
      chainCounters_(counters) {
  // Everything a worker needs is taken here, where a failed allocation means no chunks.
  for (OutlineChunk& chunk : ring_) chunk.allocate(chunkBytes, lookBytes);
  for (int i = 0; i < workers.size(); ++i) layouts_.push_back(target.newLayout(settings));
}

ChunkedJob::End ChunkedJob::run(LevelCounters& counters, uint64_t& resume, uint64_t& chunks,
                                const std::function<bool()>& abandoned,
                                std::optional<ErrorCondition>& failure) {
  resume = origin_;
  chunks = 0;
  for (uint64_t k = 0; k < ring_.size(); ++k) give(ring_[k], k);
  started_ = true;
  running_ = workers_.size();
  workers_.start([this] { work(); });
  for (uint64_t k = 0;; ++k) {
    OutlineChunk& chunk = ring_[k % ring_.size()];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      awaited_ = k;
      // A worker's read may never return (a stalled file system): a termination signal ends
      // the wait all the same.
      waitUnlessTerminated(hostTermination(), done_, lock, [&chunk] {
        return chunk.state == OutlineChunk::State::Done || chunk.state == OutlineChunk::State::Void;
      });
    }
    if (chunk.state == OutlineChunk::State::Void) {
      failure = chunk.failure;
      return End::Stopped;  // on from the last chunk written, which meets the cause
    }
    char* block = chunk.block;
    chunk.block = nullptr;
    try {
      target_.write(block, chunk.used, chunk.row, chunk.column);
    } catch (const ErrorCondition& condition) {
      failure = condition;
      return End::Stopped;
    }
    if (chunk.laidOut < chunk.headings.size() && !layOutRest(chunk, counters, resume, failure)) {
      return End::Stopped;
    }
    counters = chunk.finish;
    resume = chunk.readFrom + chunk.end;
    // The next chunk was laid out from column 1.
    if (chunk.column != 1) chunk.stops = true;
    // Also after the last chunk: a signal during its headings is seen before the form feed.
    if (abandoned()) return End::Abandoned;
    if (chunk.stops) return End::Stopped;
    ++chunks;
    give(chunk, k + ring_.size());
  }
}

bool ChunkedJob::stop(bool mayLeave) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) return false;
  started_ = false;
  stopping_ = true;
  given_.notify_all();
  wakeEveryTurn();
  // A worker may wait for a block that only a chunk done and not written holds; the others
  // end at once, or are in a read, which ReadGrace is given once the run is ending.
  const auto ended = [this] {
    giveBackDone();
    return running_ == 0;
  };
  while (!ended()) {
    if (mayLeave) {
      // No wait once they have ended.
      if (waitUnlessLeftBehind(hostTermination(), done_, lock, ended)) break;
      if (running_ == reading_) {
        hostTermination().noteReadLeftBehind();
        lock.unlock();
        workers_.leaveBehind();
        return true;
      }
    }
    done_.wait_for(lock, TerminationLookEvery);
  }
  lock.unlock();
  workers_.wait();
  return false;
}

void ChunkedJob::give(OutlineChunk& chunk, uint64_t k) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk.state = OutlineChunk::State::Given;
    chunk.index = k;
    chunk.nominal = origin_ + k * chunkBytes_;
    chunk.nextNominal = chunk.nominal + chunkBytes_;
    work_.push_back(&chunk);
  }
  // Woken once the lock is free, so that the worker does not wait for it at once; a worker
  // that is busy takes the chunk when it is done.
  given_.notify_one();
}

void ChunkedJob::wakeEveryTurn() {
  for (size_t i = 0; i < ring_.size(); ++i) turns_[i].notify_one();
}

void ChunkedJob::giveBackDone() {
  for (OutlineChunk& chunk : ring_) {
    if (chunk.block != nullptr && chunk.state == OutlineChunk::State::Done) {
      target_.giveBack(chunk.block);
      chunk.block = nullptr;
    }
  }
}

void ChunkedJob::work() {
  LabelBuffer labels;
  ChunkLayout* layout;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    layout = layouts_[nextLayout_++ % layouts_.size()].get();
  }
  for (;;) {
    OutlineChunk* chunk;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      given_.wait(lock, [this] { return !work_.empty() || stopping_; });
      if (stopping_) {
        --running_;
        lock.unlock();
        done_.notify_one();
        return;
      }
      chunk = work_.front();
      work_.pop_front();
      ++reading_;
    }
    const bool found = chunk->read(file_, chunk->index == 0, lookBytes_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --reading_;
    }
    if (found) chunk->scan();
    const bool chained = chain(*chunk, found);
    if (chained) print(*chunk, labels, *layout);
    bool awaited;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Once the job stops, no chunk keeps a block: a worker may wait for one.
      chunk->state = chained && !stopping_ ? OutlineChunk::State::Done : OutlineChunk::State::Void;
      if (chunk->state == OutlineChunk::State::Void && chunk->block != nullptr) {
        target_.giveBack(chunk->block);
        chunk->block = nullptr;
      }
      // The job's thread waits for no other chunk than the one it writes next, and for the
      // workers to end once it stops.
      awaited = chunk->index == awaited_ || stopping_;
    }
    if (awaited) done_.notify_one();
  }
}

bool ChunkedJob::chain(OutlineChunk& chunk, bool found) {
  const uint64_t k = chunk.index;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!found) {
    brokenFrom_ = std::min(brokenFrom_, k);
    lock.unlock();
    wakeEveryTurn();
    return false;
  }
  turns_[k % ring_.size()].wait(
      lock, [this, k] { return chained_ == k || brokenFrom_ <= k || stopping_; });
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
  const bool broken = failure || chunk.stops;
  if (failure) brokenFrom_ = std::min(brokenFrom_, k);
  if (chunk.stops) brokenFrom_ = std::min(brokenFrom_, k + 1);
  const bool printed = !failure && !stopping_;
  lock.unlock();
  // The next chunk's worker alone waits for this turn; where the chain broke, every later
  // one learns that it will not come.
  if (broken) {
    wakeEveryTurn();
  } else {
    turns_[(k + 1) % ring_.size()].notify_one();
  }
  return printed;
}

void ChunkedJob::print(OutlineChunk& chunk, LabelBuffer& labels, ChunkLayout& layout) {
  LevelCounters counters = chunk.start;
  layout.start(chunk.block, target_.blockBytes());
  const char* line = chunk.bytes + chunk.begin;
  size_t n = 0;
  for (const ScannedHeading& heading : chunk.headings) {
    const std::string_view text(line + heading.text, heading.textSize);
    std::string_view label;
    if (!numberHeading(heading.level, settings_, counters, labels, label)) [[unlikely]] {
      stopAt(chunk, n);  // the job's own steps raise
      break;
    }
    if (!layout.put(heading.level, text, label)) [[unlikely]] {
      // A heading that fits no block, or one past a block that is full, which the job's own
      // thread lays out into blocks of their own.
      if (layout.used() == 0) stopAt(chunk, n);
      break;
    }
    line += heading.taken;
    ++n;
  }
  chunk.laidOut = n;
  chunk.used = layout.used();
  chunk.row = layout.row();
  chunk.column = layout.column();
}

void ChunkedJob::stopAt(OutlineChunk& chunk, size_t heading) {
  chunk.finish = chunk.countersBefore(heading);
  chunk.end = chunk.lineOf(heading);
  chunk.headings.resize(heading);
  chunk.stops = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    brokenFrom_ = std::min(brokenFrom_, chunk.index + 1);
  }
  wakeEveryTurn();
}

bool ChunkedJob::layOutRest(OutlineChunk& chunk, LevelCounters& counters, uint64_t& resume,
                            std::optional<ErrorCondition>& failure) {
  size_t n = chunk.laidOut;
  size_t line = chunk.lineOf(n);
  LevelCounters before = chunk.countersBefore(n);
  while (n < chunk.headings.size() && chunk.column == 1) {
    char* block = nullptr;
    try {
      block = target_.take();
    } catch (const ErrorCondition& condition) {
      failure = condition;
      break;
    }
    layout_->start(block, target_.blockBytes());
    bool labelFormed = true;
    for (; n < chunk.headings.size(); ++n) {
      const ScannedHeading& heading = chunk.headings[n];
      const std::string_view text(chunk.bytes + line + heading.text, heading.textSize);
      LevelCounters after = before;
      std::string_view label;
      labelFormed = numberHeading(heading.level, settings_, after, labels_, label);
      if (!labelFormed || !layout_->put(heading.level, text, label)) break;
      before = after;
      line += heading.taken;
    }
    if (layout_->used() == 0) {
      target_.giveBack(block);
      break;
    }
    chunk.row = layout_->row();
    chunk.column = layout_->column();
    chunk.used += layout_->used();
    try {
      target_.write(block, layout_->used(), chunk.row, chunk.column);
    } catch (const ErrorCondition& condition) {
      failure = condition;
      break;
    }
    if (!labelFormed) break;
  }
  if (n == chunk.headings.size()) return true;
  counters = before;
  resume = chunk.readFrom + line;
  return false;
}

}  // namespace morvel
