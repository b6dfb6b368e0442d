// One job printed both ways: heading by heading through the general steps (nextHeading,
// numberHeading, layOutHeading), which define the bytes, and through the heading printer with
// its one-pass path. The property test and the fuzz target hold the two to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/print_settings.h"
#include "output/chunked_printing.h"

namespace morvel::testing {

/// What a job left: the target's bytes (the disk file, or the screen's transcript), how many
/// headings it printed, and the condition that ended it ("" when it ended well).
struct JobResult {
  std::string bytes;
  size_t headings = 0;
  std::string condition;

  bool operator==(const JobResult&) const = default;
};

/// How the job meets its host: the target ("OUT.TXT" or "SCRN:"), the sizes the outline is
/// read in (nothing: whole reads), whether its reads may run ahead on a thread, a read that
/// fails after so many bytes and a disk that fills up after so many bytes. The screen is a
/// recording one, or with `plainScreen` the command line's (PlainScreen), `screenWidth` columns
/// wide with its cursor starting in `screenColumn` of row `screenRow`; its bytes are then the
/// UTF-8 text followed by the cursor where the job left it.
struct JobHost {
  std::string target = "OUT.TXT";
  std::function<size_t(size_t)> readSize;
  bool readsAhead = false;
  std::optional<std::pair<size_t, int16_t>> readFailsAt;
  std::optional<std::pair<size_t, int16_t>> writeFailsAt;
  bool plainScreen = false;
  int screenWidth = 80;
  int screenRow = 1;
  int screenColumn = 1;
  /// With a plan, the one-pass job runs as the heading loop runs it (printHeadings), in chunks
  /// by that plan from its first heading on, the outline read at offsets and the disk file
  /// written behind; `headings` then stays 0.
  std::optional<ChunkPlan> chunks;
};

/// Prints `outline` with `settings` (their choices made) as a job does, through the general
/// steps or (`onePass`) through the heading printer (or the heading loop), then the form feed
/// and the close.
JobResult printJob(const std::string& outline, const PrintSettings& settings, const JobHost& host,
                   bool onePass);

}  // namespace morvel::testing
