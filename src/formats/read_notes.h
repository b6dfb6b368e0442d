// What reading or writing an outline of another format changed, for its warning lines.
#pragma once

#include <cstdint>

namespace morvel {

/// Counts kept over one job.
struct ReadNotes {
  /// Characters without a code page 437 byte (and control characters), read as "?".
  int64_t unmapped = 0;
  /// Heading texts longer than a heading holds (or a written .TLO line), cut.
  int64_t cut = 0;
};

}  // namespace morvel
