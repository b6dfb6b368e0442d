/*
 * Runs the dialog as a loop of cycles: reset, start screen, outline name, print job. Failures
 * travel as exceptions to run, where applyErrorPolicy either sends the loop back to the start
 * screen or ends the program. The flags armed_ and recoveryUsed_ carry that decision between
 * steps, and resetCycle must set them in its given order. Endings handled in run pass through
 * endProgram, which closes the files and settles the exit status.
 */
#include "control/job_cycle.h"

#include <new>

#include "base/cp437.h"
#include "base/format_facts.h"
#include "base/interfaces/termination_signal.h"
#include "control/heading_loop.h"
#include "control/job_screen.h"
#include "control/print_job.h"
#include "control/settings_questions.h"

namespace morvel {

namespace {

constexpr const char* RunOperation = "JobCycle.run";

}  // namespace

JobCycle::JobCycle(Console& console, OutlineReader& reader, PrintChannel& channel)
    : console_(console), reader_(reader), channel_(channel) {}

// Cuts after the first dot and supplies the extension: in "a.b.c" the dot is at 1, so "a." is kept
// and "TLO" added. A typed extension is therefore replaced.
std::string JobCycle::completeOutlineName(std::string_view answer) {
  const size_t dot = answer.find('.');
  std::string name(answer.substr(0, dot == std::string_view::npos ? answer.size() : dot + 1));
  name += dot == std::string_view::npos ? ".TLO" : "TLO";
  return name;
}

int JobCycle::run() {
  // False only for the pass after a recovered condition. Skipping resetCycle then keeps
  // recoveryUsed_ set, so a second condition in that pass ends the program.
  bool reset = true;
  for (;;) {
    try {
      // The inner try handles conditions; the outer one also catches a break or signal raised
      // inside the inner handlers.
      try {
        if (reset) resetCycle();
        reset = true;
        const std::string answer = showStartScreen();
        if (answer.empty()) return endProgram(0);
        outlineName_ = completeOutlineName(answer);
        runJob();
      } catch (const ErrorCondition& condition) {
        if (!applyErrorPolicy(condition)) return endProgram(1);
        reset = false;
      } catch (const std::bad_alloc&) {
        // Memory that cannot be had in a step that does not name it is a condition all the same.
        if (!applyErrorPolicy(ErrorCondition(cond::OutOfMemory, RunOperation))) {
          return endProgram(1);
        }
        reset = false;
      }
    } catch (const BreakRequested&) {
      return endProgram(0);
    } catch (const TerminationSignal& signal) {
      // Signal 15, for example, gives status 143.
      return endProgram(128 + signal.signalNumber);
    }
  }
}

void JobCycle::resetCycle() {
  // Disarmed before closeFiles, so a failure to close the last job's files ends the program.
  armed_ = false;
  recoveryUsed_ = false;
  console_.silence();
  closeFiles();
  outlineName_.clear();
  counters_.reset();
  armed_ = true;
  settings_ = PrintSettings{};
}

std::string JobCycle::showStartScreen() {
  console_.clearScreen();
  // After a recovery resetCycle was skipped, so this is where the failed job's files get closed.
  closeFiles();
  console_.placeCursor(4, 12);
  console_.showText(ProgramTitle, true);
  console_.showText("", true);
  console_.listFiles();
  console_.showText("", true);
  return console_.ask({FileQuestion, "", "", ""});
}

void JobCycle::runJob() {
  JobSteps steps;
  steps.openOutline = [this] {
    reader_.open(outlineName_);
    if (reader_.endsLinesWithLineFeedsOnly()) {
      std::string name;
      appendCp437Glyphs(outlineName_, name);
      console_.warn("morvel: " + lineFeedWarning(name));
    }
    console_.showText("", true);
  };
  steps.openTarget = [this](const PrintSettings& settings) {
    // Needs the outline already open, since the channel is given its identity.
    channel_.open(settings.printTarget, reader_.openedOutline());
  };
  steps.showJobScreen = [this](const PrintSettings& settings) {
    console_.clearScreen();
    console_.placeCursor(JobScreenRow, JobScreenColumn);
    showJobScreen(console_, outlineName_, settings.printTarget);
    console_.flush();
  };
  // Exactly Esc abandons the job; any other key (or a break, code 3) is taken and dropped.
  steps.abandoned = [this] { return console_.pollKey() == Key::character(27); };
  steps.pollEvery = console_.readsKeys() ? 1 : SignalOnlyPollEvery;
  runPrintJob(reader_, channel_, settings_, counters_, console_, steps).raise();
}

bool JobCycle::applyErrorPolicy(const ErrorCondition& condition) {
  // Before the policy is armed (closing the files of the last job) nothing can recover.
  if (armed_ && !recoveryUsed_ && isRecoverable(condition.code())) {
    recoveryUsed_ = true;
    console_.beep();
    return true;
  }
  showReport(condition);
  return false;
}

std::string JobCycle::reportText(const ErrorCondition& condition) {
  // The qualifier is needed: the member hides the free function, and without it this would call
  // itself.
  return morvel::reportText(condition);
}

void JobCycle::showReport(const ErrorCondition& condition) {
  console_.showLineEnd();
  console_.showText(reportText(condition), true);
}

int JobCycle::endProgram(int status) {
  console_.showLineEnd();
  console_.silence();
  if (std::optional<ErrorCondition> failure = closeJobFilesReporting(channel_, reader_)) {
    // The last bytes of the print target did not reach it: that is no success.
    showReport(*failure);
    // Only a 0 is replaced; a signal's status such as 143 stays.
    if (status == 0) status = 1;
  }
  return status;
}

void JobCycle::closeFiles() { closeJobFiles(channel_, reader_); }

}  // namespace morvel
