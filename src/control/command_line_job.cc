#include "control/command_line_job.h"

#include <new>

#include "control/heading_loop.h"
#include "control/job_cycle.h"
#include "control/job_screen.h"
#include "control/option_prompter.h"
#include "control/out_of_memory.h"
#include "control/settings_dialog.h"
#include "control/settings_questions.h"
#include "host/signals/signals.h"
#include "outline/outline_reader.h"
#include "output/plain_screen.h"
#include "output/print_channel.h"

namespace morvel {

namespace {

// Batch mode's screen is 80 columns wide.
constexpr int ScreenWidth = 80;
// The answer that names standard input or output.
constexpr std::string_view StandardStreamName = "-";
constexpr const char* RunOperation = "CommandLineJob.run";

class HostJobSignals final : public JobSignals {
 public:
  void checkTermination() override { morvel::checkTermination(); }
};

// The options' answers, each question first looking for a termination signal, as the console
// does before it reads a batch line.
class WatchedPrompter final : public Prompter {
 public:
  WatchedPrompter(const JobAnswers& answers, JobSignals& signals)
      : options_(answers), signals_(signals) {}
  std::string ask(const Question& question) override {
    signals_.checkTermination();
    return options_.ask(question);
  }

 private:
  OptionPrompter options_;
  JobSignals& signals_;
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

int runCommandLineJob(const JobAnswers& answers, TextSink& sink, FileSystem& files,
                      PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports) {
  PlainScreen screen(sink, ScreenWidth, 1);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  int status = 0;
  try {
    try {
      PrintSettings settings;
      LevelCounters counters;
      WatchedPrompter prompter(answers, signals);
      const std::string fileAnswer = prompter.ask({FileQuestion, "", "", ""});
      const bool fromInput = fileAnswer == StandardStreamName;
      const std::string outlineName =
          fromInput ? std::string(StandardStreamName) : JobCycle::completeOutlineName(fileAnswer);
      withMemoryCondition("OutlineReader.open", [&] {
        if (fromInput) {
          reader.openStream(streams.openInput(), outlineName);
        } else {
          reader.open(outlineName);
        }
      });
      runSettingsDialog(prompter, settings);
      withMemoryCondition("PrintChannel.open", [&] {
        if (settings.printTarget == StandardStreamName) {
          channel.openStream(streams.openOutput());
        } else {
          channel.open(settings.printTarget, reader.openedOutline());
        }
      });
      screen.moveTo(rowAfterJobScreen(outlineName, settings.printTarget), 1);
      // No key abandons the job; a termination signal ends it.
      printHeadings(
          reader, settings, counters, channel,
          [&signals] {
            signals.checkTermination();
            return false;
          },
          SignalOnlyPollEvery);
    } catch (const ErrorCondition& condition) {
      reports.push_back(JobCycle::reportText(condition));
      status = 1;
    } catch (const std::bad_alloc&) {
      // Memory that cannot be had in a step that does not name it is a condition all the same.
      reports.push_back(JobCycle::reportText(ErrorCondition(cond::OutOfMemory, RunOperation)));
      status = 1;
    } catch (const TerminationSignal& signal) {
      status = 128 + signal.signalNumber;  // the files are still closed properly
    }
    try {
      closeJobFiles(channel, reader);
    } catch (const ErrorCondition& condition) {
      // The last bytes of the print target did not reach it: that is no success.
      reports.push_back(JobCycle::reportText(condition));
      if (status == 0) status = 1;
    }
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  sink.flush();
  // A termination signal wins over the ending it interrupted.
  if (const int signalNumber = pendingTermination(); signalNumber != 0) status = 128 + signalNumber;
  return status;
}

}  // namespace morvel
