#include "control/job_cycle.h"

#include "control/heading_loop.h"
#include "control/job_screen.h"
#include "control/settings_dialog.h"
#include "control/settings_questions.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

constexpr std::string_view Title = "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer";

}  // namespace

JobCycle::JobCycle(Console& console, OutlineReader& reader, PrintChannel& channel)
    : console_(console), reader_(reader), channel_(channel) {}

std::string JobCycle::completeOutlineName(std::string_view answer) {
  const size_t dot = answer.find('.');
  std::string name(answer.substr(0, dot == std::string_view::npos ? answer.size() : dot + 1));
  name += dot == std::string_view::npos ? ".TLO" : "TLO";
  return name;
}

int JobCycle::run() {
  bool reset = true;
  for (;;) {
    try {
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
      }
    } catch (const BreakRequested&) {
      return endProgram(0);
    } catch (const TerminationSignal& signal) {
      return endProgram(128 + signal.signalNumber);
    }
  }
}

void JobCycle::resetCycle() {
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
  closeFiles();
  console_.placeCursor(4, 12);
  console_.showText(Title, true);
  console_.showText("", true);
  console_.listFiles();
  console_.showText("", true);
  return console_.ask({FileQuestion, "", "", ""});
}

void JobCycle::runJob() {
  reader_.open(outlineName_);
  console_.showText("", true);
  runSettingsDialog(console_, settings_);
  channel_.open(settings_.printTarget, reader_.openedOutline());

  console_.clearScreen();
  console_.placeCursor(JobScreenRow, JobScreenColumn);
  showJobScreen(console_, outlineName_, settings_.printTarget);
  console_.flush();

  // Exactly Esc abandons the job; any other key (or a break, code 3) is taken and dropped.
  printHeadings(
      reader_, settings_, counters_, channel_,
      [this] { return console_.pollKey() == Key::character(27); },
      console_.readsKeys() ? 1 : SignalOnlyPollEvery);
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
  std::string report(condition.message());
  report += " in ";
  report += condition.operation();
  // Only the readers of other programs' formats name a line (command line only).
  if (condition.line() > 0) {
    report += ", line " + std::to_string(condition.line());
    if (condition.detail() != nullptr) {
      report += ": ";
      report += condition.detail();
    }
  }
  return report;
}

void JobCycle::showReport(const ErrorCondition& condition) {
  console_.showLineEnd();
  console_.showText(reportText(condition), true);
}

int JobCycle::endProgram(int status) {
  console_.showLineEnd();
  console_.silence();
  try {
    closeFiles();
  } catch (const ErrorCondition& condition) {
    // The last bytes of the print target did not reach it: that is no success.
    showReport(condition);
    if (status == 0) status = 1;
  }
  return status;
}

void JobCycle::closeFiles() { closeJobFiles(channel_, reader_); }

}  // namespace morvel
