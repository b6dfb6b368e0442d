// A long job printed in chunks of the outline on several threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "base/interfaces/worker_pool.h"
#include "base/print_settings.h"
#include "outline/numbering/level_counters.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// How many threads print chunks on this host: MORVEL_WORKERS where it is set (0: none, the
/// job prints on its own thread alone); else two fewer than the processors the program may run
/// on (the job's own thread and the disk's writer keep one each), three at the most.
int chunkWorkersOfThisHost();

/// The sizes of a chunked job (tests make them small), and where its workers come from.
struct ChunkPlan {
  /// Threads that print chunks; 0: a job is never printed in chunks.
  int workers = chunkWorkersOfThisHost();
  /// Outline bytes per chunk.
  size_t chunkBytes = 256 * 1024;
  /// Bytes past a chunk's end within which the next chunk's first line is looked for.
  size_t lookBytes = 4096;
  /// Whether a disk target that writes behind starts its writer for a short job too (tests);
  /// otherwise only a job that has written the target's own first blocks is chunked.
  bool startWriterNow = false;
  /// Starts a job's `workers` threads, once per job; nullptr where the host gives none.
  std::function<std::unique_ptr<WorkerPool>(int workers)> startWorkers = startWorkerThreads;
};

/// How `printInChunks` ended.
enum class ChunkedEnd {
  NotRun,               // nothing was done: the target or the outline does not allow it
  Stopped,              // the reader stands at the first heading not printed, which the caller
                        // prints on
  StoppedInFirstChunk,  // as Stopped, before a whole chunk was printed: the headings there are
                        // no job for chunks
  Abandoned,            // `abandoned` gave true after a chunk: the job ends, without the form
                        // feed
};

/// Prints the headings from where `reader` stands, exactly as HeadingPrinter would, as long as
/// they are common headings (takeCommonHeading) whose labels can be formed and that lay out in
/// one pass, in chunks of the outline read at offsets and printed by `workers` into blocks of
/// the target (PrintChannel::chunkTarget: a disk file that writes behind, the plain screen),
/// which takes them in order. Each chunk begins at a line that begins for certain
/// (findCertainLineStart) and is numbered from the counters its predecessor leaves
/// (CounterTransfer). Stops before the first heading that needs more (an unusual line, a
/// label that cannot be formed, a layout that fits no block, the end of the outline), with
/// `counters` as they stand there. `abandoned` is asked after each chunk written. Raises a
/// failed write as the target does (a disk file then closed), and what `abandoned` raises.
ChunkedEnd printInChunks(OutlineReader& reader, const PrintSettings& settings,
                         LevelCounters& counters, PrintChannel& channel, WorkerPool& workers,
                         const std::function<bool()>& abandoned, const ChunkPlan& plan);

}  // namespace morvel
