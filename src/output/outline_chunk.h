// One stretch of an outline, read at its offset and printed by a worker of a job in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "base/page_block.h"
#include "outline/numbering/counter_transfer.h"
#include "outline/numbering/level_counters.h"

namespace morvel {

/// A common heading as the scan found it, for the layout to take without reading its line
/// again.
struct ScannedHeading {
  uint16_t taken;  // the line's length with its line end
  uint8_t text;    // where in the line the text begins
  uint8_t textSize;
  int16_t level;
};

/// A chunk: from its first line (the first line that begins for certain at or after its
/// nominal start) up to the next chunk's first line, or up to where the job's chunks stop. The
/// chunks of a job lie side by side, each worked on by another thread: each keeps cache lines of
/// its own.
struct alignas(64) OutlineChunk {
  /// Bytes read before a chunk's nominal start: a certain line start looks back three bytes.
  static constexpr size_t Before = 3;

  /// Free: not in use; Given: a worker's; Done: laid out, its block waiting to be written;
  /// Void: not printed (the job's chunks stop before it, or it got no block).
  enum class State { Free, Given, Done, Void };
  State state = State::Free;
  uint64_t index = 0;        // the job's chunks counted from 0
  uint64_t nominal = 0;      // where in the file its lines begin at the earliest
  uint64_t nextNominal = 0;  // the same for the next chunk

  // Each read places bytes[0] at the offset within a page that readFrom has in the file: the
  // kernel then copies from page to page.
  PageBlock storage;
  char* bytes = nullptr;
  uint64_t readFrom = 0;  // where in the file bytes[0] stands
  size_t size = 0;
  size_t begin = 0;    // its first line
  size_t end = 0;      // where its lines end: the next chunk's first line, or where it stops
  bool stops = false;  // the job's chunks end with this one, at `end`
  CounterTransfer transfer;
  std::vector<ScannedHeading> headings;
  LevelCounters start;   // the counters before its first heading
  LevelCounters finish;  // after its headings, as the chain hands on
  size_t laidOut = 0;    // headings laid out into `block`; the job's thread lays out the rest
  char* block = nullptr;
  size_t used = 0;  // bytes laid out, in `block` and (once written) in the job's own blocks
  int row = 1;      // where the chunk left the screen's cursor (ChunkLayout)
  int column = 1;
  std::optional<ErrorCondition> failure;  // no block could be had

  /// Room for a chunk of at most `chunkBytes` nominal bytes, its line start looked for within
  /// `lookBytes`.
  void allocate(size_t chunkBytes, size_t lookBytes);
  /// Reads the chunk from `file` and finds its lines' bounds, the first chunk of a job from its
  /// nominal start itself; false when its first line cannot be found. A failing read ends the
  /// bytes read (the job's own reading then meets the failure).
  bool read(InputFile& file, bool first, size_t lookBytes);
  /// Follows the chunk's lines for their levels (`transfer`, `headings`); the chunk stops at
  /// the first that is not a common heading (takeCommonHeading).
  void scan();
  /// Where in `bytes` the line of heading `n` begins.
  size_t lineOf(size_t n) const;
  /// The counters after the headings before heading `n`.
  LevelCounters countersBefore(size_t n) const;
};

}  // namespace morvel
