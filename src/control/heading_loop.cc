#include "control/heading_loop.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/error_condition.h"
#include "control/out_of_memory.h"
#include "output/heading_printer.h"

namespace morvel {

namespace {

constexpr const char* LoopOperation = "printHeadings";

void printAll(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
              PrintChannel& channel, const std::function<bool()>& abandoned, int pollEvery,
              const ChunkPlan& chunks) {
  HeadingPrinter printer(reader, settings, counters, channel);
  int untilPoll = pollEvery;
  // Headings printed one by one before chunks are tried again, where they stopped within their
  // first chunk: a stretch of unusual headings would otherwise start and stop them in turn.
  int64_t untilChunks = 0;
  constexpr int64_t ChunksRetryAfter = 4096;
  // The job's workers, started the first time the job goes on in chunks and kept to its end.
  std::unique_ptr<WorkerPool> workers;
  bool chunked = chunks.workers > 0;
  for (;;) {
    // The headings up to the next poll in one call.
    const int wanted = std::max(untilPoll, 1);
    const int printed = printer.printSome(wanted);
    untilChunks -= printed;
    untilPoll -= printed;
    if (printed < wanted) break;  // the end of the outline
    untilPoll = pollEvery;
    if (abandoned()) return;
    if (chunked && untilChunks <= 0 && channel.takesChunks(chunks.startWriterNow)) {
      if (!workers) workers = chunks.startWorkers(chunks.workers);
      if (!workers) {
        chunked = false;  // no thread to be had: the job prints on by itself
        continue;
      }
      const ChunkedEnd end =
          printInChunks(reader, settings, counters, channel, *workers, abandoned, chunks);
      if (end == ChunkedEnd::Abandoned) return;
      untilChunks = end == ChunkedEnd::Stopped ? 0 : ChunksRetryAfter;
    }
  }
  // A signal during the headings since the last poll is seen before the form feed.
  if (untilPoll != pollEvery && abandoned()) return;
  channel.writeFormFeed();
}

}  // namespace

void printHeadings(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
                   PrintChannel& channel, const std::function<bool()>& abandoned, int pollEvery,
                   const ChunkPlan& chunks) {
  try {
    withMemoryCondition(LoopOperation, [&] {
      printAll(reader, settings, counters, channel, abandoned, pollEvery, chunks);
    });
  } catch (const ErrorCondition&) {
    // A write that failed behind the job came before this condition in its bytes (a job that
    // wrote as it went would have met it first): the one met is then that failure.
    channel.writeOut();
    throw;
  }
}

void closeJobFiles(PrintChannel& channel, OutlineReader& reader) {
  std::optional<ErrorCondition> failure;
  try {
    channel.close();
  } catch (const ErrorCondition& condition) {
    failure = condition;
  }
  try {
    reader.close();
  } catch (const ErrorCondition& condition) {
    if (!failure) failure = condition;
  }
  if (failure) throw *failure;
}

}  // namespace morvel
