#include "output/chunked_printing.h"

#include <algorithm>
#include <optional>

#include "host/threads/processors.h"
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
  if (!channel.takesChunks(plan.startWriterNow)) return ChunkedEnd::NotRun;
  uint64_t origin = 0;
  InputFile* file = reader.fileAt(origin);
  if (file == nullptr) return ChunkedEnd::NotRun;
  // Two chunks more than workers: one being written, one waiting to be.
  const size_t ring = static_cast<size_t>(workers.size()) + 2;
  const std::unique_ptr<ChunkTarget> target = channel.chunkTarget(plan.startWriterNow, ring);
  if (!target) return ChunkedEnd::NotRun;  // the reader stands at origin
  uint64_t resume = origin;
  uint64_t chunks = 0;
  std::optional<ErrorCondition> failure;
  ChunkedJob::End end;
  {
    ChunkedJob job(*file, origin, counters, settings, *target, workers, ring, plan.chunkBytes,
                   plan.lookBytes);
    end = job.run(counters, resume, chunks, abandoned, failure);
  }
  if (failure) target->fail(*failure);
  if (end == ChunkedJob::End::Abandoned) return ChunkedEnd::Abandoned;
  reader.resumeAt(resume);
  return chunks == 0 ? ChunkedEnd::StoppedInFirstChunk : ChunkedEnd::Stopped;
}

}  // namespace morvel
