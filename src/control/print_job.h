// One print job, run the same way by the interactive cycle and by the command line, and how it
// ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/print_settings.h"
#include "base/prompter.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// How a print job ended.
struct JobEnding {
  enum class Kind { Completed, Abandoned, Condition, Signal };
  Kind kind = Kind::Completed;
  std::optional<ErrorCondition> condition;  // Kind::Condition: the one that ended it
  int signalNumber = 0;                     // Kind::Signal

  /// The exit status of a run that ends here: 0 after a completed or abandoned job, 1 after a
  /// condition, 128 + N after signal N.
  int exitStatus() const;
  /// Throws what ended the job, where that was a condition (ErrorCondition) or a termination
  /// signal (TerminationSignal); returns otherwise.
  void raise() const;
};

/// "message in operation": how a condition that ends a run is reported.
std::string reportText(const ErrorCondition& condition);

/// The warning for an outline whose first 64 KiB hold a line feed and no carriage return (named
/// `name`, as the user gave it), which is still printed by the .TLO rules.
std::string lineFeedWarning(std::string_view name);

/// The steps in which a typed job and a command-line job differ.
struct JobSteps {
  /// Opens the outline in the job's reader (by the rules that fit where its name came from).
  std::function<void()> openOutline;
  /// Opens the print target `settings.printTarget` in the job's channel, unless it stays open
  /// from an earlier job.
  std::function<void(const PrintSettings& settings)> openTarget;
  /// Shows the job screen, "Printing <outline> to <target>", where the job shows it.
  std::function<void(const PrintSettings& settings)> showJobScreen;
  /// Asked after every `pollEvery`-th heading and after the last: true abandons the job at once
  /// (no form feed).
  std::function<bool()> abandoned;
  int pollEvery = 1;
};

/// Runs one print job: opens the outline, asks the settings questions through `prompter` into
/// `settings` (the values they show), opens the print target, shows the job screen, then prints
/// every heading through `channel` (counting in `counters`) and the form feed, unless it is
/// abandoned. Every condition and termination signal ends the job and is given in the ending;
/// anything else (a break at a question) passes through. Closes nothing.
JobEnding runPrintJob(OutlineReader& reader, PrintChannel& channel, PrintSettings& settings,
                      LevelCounters& counters, Prompter& prompter, const JobSteps& steps);

/// Closes the print target and the outline (closeJobFiles); returns the condition of a failure
/// to close (the last bytes did not reach the target), or nothing. A termination signal passes.
std::optional<ErrorCondition> closeJobFilesReporting(PrintChannel& channel, OutlineReader& reader);

}  // namespace morvel
