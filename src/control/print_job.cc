/*
 * Runs a print job as a fixed chain of steps and turns a condition or signal that stops it into a
 * value. The caller supplies the steps that differ as callbacks; the resulting JobEnding can later
 * give an exit status or throw its cause again. Closing is a separate call with a result of its
 * own, so a failed close leaves the ending as it was.
 */
#include "control/print_job.h"

#include "base/interfaces/termination_signal.h"
#include "control/heading_loop.h"
#include "control/out_of_memory.h"
#include "control/settings_dialog.h"

namespace morvel {

namespace {

// Memory that cannot be had in a step of the job that does not name it itself.
constexpr const char* JobOperation = "runPrintJob";

}  // namespace

int JobEnding::exitStatus() const {
  switch (kind) {
    case Kind::Completed:
    case Kind::Abandoned:
      return 0;
    case Kind::Condition:
      return 1;
    case Kind::Signal:
      // Signal 15 gives 128 + 15 = 143.
      return 128 + signalNumber;
  }
  return 1;
}

void JobEnding::raise() const {
  // The optional is tested before it is dereferenced: a Condition ending that holds none returns
  // without throwing.
  if (kind == Kind::Condition && condition) throw *condition;
  if (kind == Kind::Signal) throw TerminationSignal{signalNumber};
}

std::string reportText(const ErrorCondition& condition) {
  std::string report(condition.message());
  report += " in ";
  report += condition.operation();
  // The readers of other programs' formats name the line a fault is on.
  if (condition.line() > 0) {
    report += ", line " + std::to_string(condition.line());
    if (condition.detail() != nullptr) {
      report += ": ";
      report += condition.detail();
    }
  }
  return report;
}

std::string lineFeedWarning(std::string_view name) {
  std::string warning(name);
  warning +=
      ": its lines end in LF alone, not CR LF as a .TLO's do (saved on Linux?); it is printed "
      "as a .TLO all the same: read it with --from=text, or convert it with unix2dos";
  return warning;
}

JobEnding runPrintJob(OutlineReader& reader, PrintChannel& channel, PrintSettings& settings,
                      LevelCounters& counters, Prompter& prompter, const JobSteps& steps) {
  JobEnding ending;
  try {
    withMemoryCondition("OutlineReader.open", [&] { steps.openOutline(); });
    withMemoryCondition(JobOperation, [&] { runSettingsDialog(prompter, settings); });
    // Must follow the dialog, which stores the answer naming the target in settings.printTarget.
    withMemoryCondition("PrintChannel.open", [&] { steps.openTarget(settings); });
    withMemoryCondition(JobOperation, [&] { steps.showJobScreen(settings); });
    // Kept outside the lambda because the last answer must still be known after printHeadings
    // returns, to tell an abandoned job from a completed one.
    bool abandoned = false;
    printHeadings(
        reader, settings, counters, channel,
        [&] {
          abandoned = steps.abandoned();
          return abandoned;
        },
        steps.pollEvery);
    if (abandoned) ending.kind = JobEnding::Kind::Abandoned;
  } catch (const ErrorCondition& condition) {
    // A failed allocation in a wrapped step arrives here as well, already turned into OutOfMemory.
    ending.kind = JobEnding::Kind::Condition;
    ending.condition = condition;
  } catch (const TerminationSignal& signal) {
    ending.kind = JobEnding::Kind::Signal;
    ending.signalNumber = signal.signalNumber;
  }
  return ending;
}

std::optional<ErrorCondition> closeJobFilesReporting(PrintChannel& channel, OutlineReader& reader) {
  try {
    closeJobFiles(channel, reader);
  } catch (const ErrorCondition& condition) {
    return condition;
  }
  return std::nullopt;
}

}  // namespace morvel
