// Standard input as an outline and standard output as a print target (`-` on the command line).
#pragma once

#include <memory>
#include <string_view>

#include "base/interfaces/file_system.h"

namespace morvel {

/// The standard streams as files of a job.
class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  /// Standard input as the outline; its identity is invalid (nothing to compare a target with).
  /// Reads wait for input, a termination signal ending the wait; a failed read raises its
  /// condition (DiskMediaError for an I/O error).
  virtual std::unique_ptr<InputFile> openInput() = 0;
  /// Standard output as a print target: a write that fails raises its condition as a disk file's
  /// would (DiskFull for a full device), except that a pipe whose reader has gone ends the run as
  /// SIGPIPE would (TerminationSignal 13, nothing to report). A regular file is written behind
  /// as a disk file is (OutputFile::writesBehind), but never cut to whole records: it may hold
  /// more than the job's bytes. Closing leaves the descriptor open.
  virtual std::unique_ptr<OutputFile> openOutput() = 0;
};

/// Writes `line`, escaped as it may reach a terminal, and a newline to standard error in one
/// write; what cannot be written is dropped (there is nowhere left to report it).
void writeErrorLine(std::string_view line);

}  // namespace morvel
