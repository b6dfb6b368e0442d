// The printing part of one print job, shared by the interactive cycle and the command line.
#pragma once

#include <functional>

#include "base/print_settings.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/chunked_printing.h"
#include "output/print_channel.h"

namespace morvel {

/// Prints every heading `reader` gives under `settings`, counting in `counters`, then the form
/// feed. `abandoned` is asked after each heading, or after every `pollEvery`-th and after the
/// last: true ends the job at once, without the form feed. A long job goes on in chunks
/// (printInChunks, by `chunks`) from a poll on, `abandoned` then asked after each chunk; its
/// workers are started once, the first time, and kept to the job's end.
/// Raises what the reader and the channel raise; before any condition, every byte printed
/// reaches a disk file (PrintChannel::writeOut), so a failed write of them is raised instead.
void printHeadings(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
                   PrintChannel& channel, const std::function<bool()>& abandoned, int pollEvery = 1,
                   const ChunkPlan& chunks = ChunkPlan{});

/// How often a job asks for a key where no key can come, only a signal (batch mode, the command
/// line): a signal is seen a few microseconds later, and the job saves a call per heading.
inline constexpr int SignalOnlyPollEvery = 64;

/// Closes the print target and the outline; both are closed even when the first one raises, and
/// the first condition is then raised.
void closeJobFiles(PrintChannel& channel, OutlineReader& reader);

}  // namespace morvel
