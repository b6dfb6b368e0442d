// The main loop of print jobs and the error policy.
#pragma once

#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/print_settings.h"
#include "console/console.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// One run of the program: cycles of start screen, dialog and job, until the empty answer, a
/// condition that ends the program, a break or a termination signal.
class JobCycle final {
 public:
  /// Drives the three components, which outlive it; owns none of them.
  JobCycle(Console& console, OutlineReader& reader, PrintChannel& channel);
  JobCycle(const JobCycle&) = delete;
  JobCycle& operator=(const JobCycle&) = delete;

  /// Runs until the end and returns the exit status: 0 after the empty answer or the break, 1
  /// when a condition ended the program (its report shown), 128 + N after signal N.
  int run();

  /// "report" -> "report.TLO", "a.b.c" -> "a.TLO", "name." -> "name.TLO".
  static std::string completeOutlineName(std::string_view answer);
  /// "message in operation": how a condition that ends the program is reported.
  static std::string reportText(const ErrorCondition& condition);

 private:
  /// Closes everything, silences the tone, restores the defaults and arms the error policy.
  void resetCycle();
  /// The start screen and the file question; returns the answer (empty: the program ends).
  std::string showStartScreen();
  /// One print job of `outlineName_`, from opening the outline to the form feed or Esc.
  void runJob();
  /// True when the condition sends the cycle back to the start screen (the beep sounded);
  /// false when it ends the program, its report shown.
  bool applyErrorPolicy(const ErrorCondition& condition);
  /// "message in operation" between line ends.
  void showReport(const ErrorCondition& condition);
  /// A line end, every file closed; returns `status` (1 instead of 0 when closing failed, the
  /// failure reported).
  int endProgram(int status);
  /// Closes the print target and the outline; both are closed even when the first one raises,
  /// and the first condition is then raised.
  void closeFiles();

  Console& console_;
  OutlineReader& reader_;
  PrintChannel& channel_;
  PrintSettings settings_;
  LevelCounters counters_;
  std::string outlineName_;
  bool recoveryUsed_ = false;
  bool armed_ = false;
};

}  // namespace morvel
