// Blocks of an input file read ahead of the program.
#pragma once

#include <cstddef>

namespace morvel {

/// Reads a file on from where it stood when it began, block after block, while the program
/// scans the block before (InputFile::readAhead hands one out). The blocks come in order; a
/// failed read is raised in its place, after every block read before it, as reading in turn
/// would raise it.
class ReadAhead {
 public:
  /// Bytes past the end of every block that are never read into but may be loaded: a scan of a
  /// block's last bytes may load a whole piece past them.
  static constexpr size_t Slack = 64;

  /// Stops reading (after the read in progress, if any).
  virtual ~ReadAhead() = default;

  /// The next block: its bytes, and in `size` how many (0 at the end of the file, and on every
  /// call after). The block the call before returned is given back to be read into again.
  /// Looks for a termination signal first (and throws `TerminationSignal`); raises the
  /// condition of a failed read in its place, and on every call after. The wait is for the disk
  /// only, and a termination signal ends it (TerminationSignal): a read that does not return is
  /// then left behind.
  virtual const char* next(size_t& size) = 0;
};

}  // namespace morvel
