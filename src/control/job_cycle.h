// The main loop of print jobs and the error policy.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "control/error_condition.h"
#include "control/print_settings.h"
#include "outline/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// One run of the program: cycles of start screen, dialog and job, until the empty answer, a
/// condition that ends the program, a break or a termination signal.
class JobCycle final {
 public:
  JobCycle(Console& console, OutlineReader& reader, PrintChannel& channel);
  JobCycle(const JobCycle&) = delete;
  JobCycle& operator=(const JobCycle&) = delete;

  /// Runs until the end and returns the exit status: 0 after the empty answer or the break, 1
  /// when a condition ended the program (its report shown), 128 + N after signal N.
  int run();

  /// "report" -> "report.TLO", "a.b.c" -> "a.TLO", "name." -> "name.TLO".
  static std::string completeOutlineName(std::string_view answer);

 private:
  Console& console_;
  OutlineReader& reader_;
  PrintChannel& channel_;
  PrintSettings settings_;
  LevelCounters counters_;
  std::string outlineName_;
  bool recoveryUsed_ = false;
  // More state and the steps (resetCycle, showStartScreen, runJob, applyErrorPolicy,
  // endProgram) as the implementation needs.
};

}  // namespace morvel
