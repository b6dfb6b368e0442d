#include "output/chunked_printing.h"

#include <algorithm>
#include <new>
#include <optional>

#include "base/interfaces/worker_pool.h"
#include "output/chunked_job.h"

namespace morvel {

int chunkWorkersOfThisHost() {
  if (const std::optional<int> asked = workersAsked()) return *asked;
  // The job's own thread and the disk's writer keep a processor each; beyond three workers the
  // writer is the limit.
  return std::clamp(usableProcessors() - 2, 0, 3);
}

ChunkedEnd printInChunks(OutlineReader& reader, const PrintSettings& settings,
                         LevelCounters& counters, PrintChannel& channel, WorkerPool& workers,
                         const std::function<bool()>& abandoned, const ChunkPlan& plan) {
  if (workers.leftBehind() || !channel.takesChunks(plan.startWriterNow)) {
    return ChunkedEnd::NotRun;
  }
  uint64_t origin = 0;
  InputFile* file = reader.fileAt(origin);
  if (file == nullptr) return ChunkedEnd::NotRun;
  // Two chunks more than workers: one being written, one waiting to be.
  const size_t ring = static_cast<size_t>(workers.size()) + 2;
  // Blocks are for speed only: where they cannot be had, the job prints on by itself, from
  // origin (the reader stands there).
  std::unique_ptr<ChunkTarget> target;
  std::unique_ptr<ChunkedJob> job;
  try {
    target = channel.chunkTarget(plan.startWriterNow, ring);
    if (!target) return ChunkedEnd::NotRun;
    job = std::make_unique<ChunkedJob>(*file, origin, counters, settings, *target, workers, ring,
                                       plan.chunkBytes, plan.lookBytes);
  } catch (const std::bad_alloc&) {
    return ChunkedEnd::NotRun;
  }
  uint64_t resume = origin;
  uint64_t chunks = 0;
  std::optional<ErrorCondition> failure;
  ChunkedJob::End end;
  try {
    end = job->run(counters, resume, chunks, abandoned, failure);
  } catch (...) {
    // A termination signal: a worker whose read does not return is left behind, with the job.
    if (job->stop(true)) (void)job.release();
    throw;
  }
  if (job->stop(true)) (void)job.release();
  job.reset();
  if (failure) target->fail(*failure);
  if (end == ChunkedJob::End::Abandoned) return ChunkedEnd::Abandoned;
  reader.resumeAt(resume);
  return chunks == 0 ? ChunkedEnd::StoppedInFirstChunk : ChunkedEnd::Stopped;
}

}  // namespace morvel
