#include "control/job_cycle.h"

#include <optional>

#include "control/settings_dialog.h"
#include "host/signals.h"
#include "output/heading_printer.h"

namespace morvel {

namespace {

constexpr std::string_view Title = "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer";
constexpr std::string_view FileQuestion = "  TLO File to Print <CR to end>";
constexpr std::string_view Esc = "\x1b";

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

int JobCycle::runOneJob(std::string_view fileAnswer, std::vector<std::string>& reports) {
  int status = 0;
  try {
    resetCycle();
    outlineName_ = completeOutlineName(fileAnswer);
    runJob();
  } catch (const ErrorCondition& condition) {
    reports.push_back(reportText(condition));
    status = 1;
  } catch (const BreakRequested&) {
    reports.emplace_back("*Break*");
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  console_.silence();
  try {
    closeFiles();
  } catch (const ErrorCondition& condition) {
    // The last bytes of the print target did not reach it: that is no success.
    reports.push_back(reportText(condition));
    if (status == 0) status = 1;
  }
  return status;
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
  console_.showText(FileQuestion);
  return console_.askAnswer();
}

void JobCycle::runJob() {
  reader_.open(outlineName_);
  runSettingsDialog(console_, settings_);
  channel_.open(settings_.printTarget, reader_.openedOutline());

  console_.clearScreen();
  console_.placeCursor(10, 10);
  console_.showText("Printing ");
  console_.showText(outlineName_);
  console_.showText(" to ");
  console_.showText(settings_.printTarget, true);

  HeadingPrinter printer(reader_, settings_, counters_, channel_);
  while (printer.printNext()) {
    // Exactly Esc abandons the job; any other key (or a break, code 3) is taken and dropped.
    if (console_.pollKey() == Esc) return;
  }
  channel_.writeFormFeed();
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

void JobCycle::closeFiles() {
  std::optional<ErrorCondition> failure;
  try {
    channel_.close();
  } catch (const ErrorCondition& condition) {
    failure = condition;
  }
  try {
    reader_.close();
  } catch (const ErrorCondition& condition) {
    if (!failure) failure = condition;
  }
  if (failure) throw *failure;
}

}  // namespace morvel
