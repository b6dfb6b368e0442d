#include "control/command_line_job.h"

#include <optional>
#include <span>
#include <vector>

#include "base/interfaces/standard_streams.h"
#include "base/interfaces/termination.h"
#include "console/answer_split.h"
#include "control/conversion_jobs.h"
#include "control/heading_loop.h"
#include "control/job_files.h"
#include "control/job_screen.h"
#include "control/job_signals.h"
#include "control/print_job.h"
#include "control/settings_questions.h"
#include "formats/format_readers.h"
#include "outline/outline_reader.h"
#include "output/plain_screen.h"
#include "output/print_channel.h"

namespace morvel {

namespace {

// Batch mode's screen is 80 columns wide.
constexpr int ScreenWidth = 80;
// The operations of a screen that could not be written, as a disk file's would be named.
constexpr const char* ScreenWriteOperation = "PrintChannel.writeText";
constexpr const char* ScreenCloseOperation = "PrintChannel.close";

class HostJobSignals final : public JobSignals {
 public:
  void checkTermination() override { hostTermination().check(); }
  void warn(std::string_view line) override { writeErrorLine(line); }
};

class DiscardedText final : public TextSink {
 public:
  void append(std::string_view) override {}
  void flush() override {}
};

// The row below the job screen's line, where a typed job starts printing to the screen: the
// line is longer than one row when the target is.
int rowAfterJobScreen(std::string_view outline, std::string_view target) {
  DiscardedText nothing;
  PlainScreen screen(nothing, ScreenWidth, 1);
  screen.moveTo(JobScreenRow, JobScreenColumn);
  showJobScreen(screen, outline, target);
  return screen.row();
}

}  // namespace

JobSignals& hostJobSignals() {
  static HostJobSignals signals;
  return signals;
}

int runCommandLineJobs(const CommandLine& line, TextSink& sink, FileSystem& files,
                       PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                       std::vector<std::string>& reports) {
  if (line.job.to) return runConversionJobs(line, files, ports, streams, signals, reports);
  PlainScreen screen(sink, ScreenWidth, 1);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  OutlineNames outline;
  std::string target;  // the name of the open target, as reports give it
  // The outlines' files, looked up when the target is first opened (a printer's target is
  // opened again for every job).
  std::optional<std::vector<FileIdentity>> outlines;
  int status = 0;
  const auto report = [&](const ErrorCondition& condition) {
    reports.push_back(reportOf(condition, outline.reported, target));
  };
  try {
    for (size_t k = 0; k < line.outlines.size() && status == 0; ++k) {
      JobAnswers answers = line.job;
      answers.outline = line.outlines[k].entry;
      WatchedPrompter prompter(answers, signals);
      PrintSettings settings;
      LevelCounters counters;
      JobSteps steps;
      ReadNotes notes;  // counted by the reader's source, closed before the next job
      steps.openOutline = [&] {
        openOutlineOfRun(line, k, prompter, reader, streams, outline, notes);
        if (reader.endsLinesWithLineFeedsOnly()) {
          signals.warn("morvel: " + lineFeedWarning(outline.reported));
        }
      };
      steps.openTarget = [&](const PrintSettings& chosen) {
        // A disk file (or standard output) holds every job of the run.
        if (channel.isOpen()) return;
        target = line.targetHostName.empty() ? chosen.printTarget : line.targetHostName;
        if (!outlines) outlines = outlineFiles(line, files, ports, streams);
        const std::span<const FileIdentity> later(outlines->begin() + static_cast<long>(k) + 1,
                                                  outlines->end());
        target = openTarget(channel, streams, chosen.printTarget, line.targetHostName,
                            reader.openedOutline(), later);
      };
      steps.showJobScreen = [&](const PrintSettings& chosen) {
        screen.moveTo(rowAfterJobScreen(outline.shown, chosen.printTarget), 1);
      };
      // No key abandons a job; a termination signal ends it, and so does a screen that can no
      // longer be written.
      steps.abandoned = [&] {
        signals.checkTermination();
        sink.raiseFailure(ScreenWriteOperation);
        return false;
      };
      steps.pollEvery = SignalOnlyPollEvery;
      const JobEnding ending = runPrintJob(reader, channel, settings, counters, prompter, steps);
      status = ending.exitStatus();
      reader.close();
      warnNotes(notes, outline.reported, signals);
      if (ending.condition) report(*ending.condition);
      // A printer's job ends with its outline (and the screen is the job's own).
      if (status == 0 && !channel.isFile()) {
        if (std::optional<ErrorCondition> failure = closeJobFilesReporting(channel, reader)) {
          report(*failure);
          status = 1;
        }
      }
    }
    if (std::optional<ErrorCondition> failure = closeJobFilesReporting(channel, reader)) {
      // The last bytes of the print target did not reach it: that is no success.
      report(*failure);
      if (status == 0) status = 1;
    }
    sink.flush();
    if (status == 0) sink.raiseFailure(ScreenCloseOperation);
  } catch (const ErrorCondition& condition) {
    report(condition);  // the screen could not be written
    status = 1;
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  sink.flush();
  // A termination signal wins over the ending it interrupted.
  if (const int signalNumber = hostTermination().pending(); signalNumber != 0)
    status = 128 + signalNumber;
  return status;
}

int runCommandLineJob(const JobAnswers& answers, TextSink& screen, FileSystem& files,
                      PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports) {
  CommandLine line;
  line.request = CommandLine::Request::Job;
  line.job = answers;
  line.outlines.push_back({answers.outline, splitAnswer(answers.outline).value_or(std::string())});
  line.targetHostName =
      splitAnswer(answers.settings[settingsQuestionNamed("output")]).value_or(std::string());
  return runCommandLineJobs(line, screen, files, ports, streams, signals, reports);
}

}  // namespace morvel
