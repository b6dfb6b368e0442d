#include "control/command_line_job.h"

#include <algorithm>

#include "control/heading_loop.h"
#include "control/job_cycle.h"
#include "control/job_screen.h"
#include "control/option_prompter.h"
#include "control/settings_dialog.h"
#include "control/settings_questions.h"
#include "formats/format_readers.h"
#include "formats/outline_writer.h"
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

// The warning lines of what reading or writing another format changed, named by the outline.
void addNotes(const ReadNotes& notes, std::string_view outline, std::vector<std::string>& reports) {
  const std::string name = "morvel: " + std::string(outline) + ": ";
  if (notes.unmapped > 0) {
    reports.push_back(name + std::to_string(notes.unmapped) +
                      (notes.unmapped == 1 ? " character" : " characters") +
                      " without a code page 437 byte read as \"?\"");
  }
  if (notes.cut > 0) {
    reports.push_back(name + std::to_string(notes.cut) +
                      (notes.cut == 1 ? " heading text" : " heading texts") +
                      " cut to what a heading holds");
  }
}

// The target of a job that writes the headings in another format: standard output for "-",
// else a disk file by the name rules, never the outline.
std::unique_ptr<OutputFile> openConversionTarget(std::string_view target, FileSystem& files,
                                                 StandardStreams& streams,
                                                 const OpenOutline& outline) {
  constexpr const char* Operation = "OutlineWriter.open";
  if (target == StandardStreamName) return streams.openOutput();
  const FileSpec denoted = parseFileName(target, Operation);
  // A device takes printed bytes, not an outline.
  if (denoted.isDevice()) throw ErrorCondition(cond::BadFileMode, Operation);
  if (outline.isNamedBy(denoted)) throw ErrorCondition(cond::FileAlreadyOpen, Operation);
  const std::string hostName = hostFileName(denoted, Operation);
  try {
    return files.create(denoted.drive, hostName, outline.identity);
  } catch (const ErrorCondition& condition) {
    throw ErrorCondition(condition.code(), Operation);
  }
}

// Writes every heading of `reader` in `format` to `target`, a termination signal looked for
// every SignalOnlyPollEvery headings.
void convertHeadings(OutlineReader& reader, OutlineFormat format, OutputFile& target,
                     ReadNotes& notes, JobSignals& signals) {
  std::unique_ptr<OutlineWriter> writer = makeOutlineWriter(format, target, notes);
  HeadingRecord heading;
  int untilPoll = SignalOnlyPollEvery;
  while (reader.nextHeading(heading)) {
    writer->write(heading.level, heading.text);
    if (--untilPoll == 0) {
      untilPoll = SignalOnlyPollEvery;
      signals.checkTermination();
    }
  }
  signals.checkTermination();
  writer->finish();
}

// The question that names the print target.
const SettingsQuestion& outputQuestion() {
  return *std::find_if(
      SettingsQuestions.begin(), SettingsQuestions.end(),
      [](const SettingsQuestion& q) { return q.text == &PrintSettings::printTarget; });
}

// The settings dialog answered by the options, then the headings printed to the target.
void printJob(Prompter& prompter, OutlineReader& reader, PrintChannel& channel, PlainScreen& screen,
              std::string_view outlineName, JobSignals& signals, StandardStreams& streams) {
  PrintSettings settings;
  LevelCounters counters;
  runSettingsDialog(prompter, settings);
  if (settings.printTarget == StandardStreamName) {
    channel.openStream(streams.openOutput());
  } else {
    channel.open(settings.printTarget, reader.openedOutline());
  }
  screen.moveTo(rowAfterJobScreen(outlineName, settings.printTarget), 1);
  // No key abandons the job; a termination signal ends it.
  printHeadings(
      reader, settings, counters, channel,
      [&signals] {
        signals.checkTermination();
        return false;
      },
      SignalOnlyPollEvery);
}

}  // namespace

JobSignals& hostJobSignals() {
  static HostJobSignals signals;
  return signals;
}

int runCommandLineJob(const JobAnswers& answers, TextSink& sink, FileSystem& files,
                      PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports) {
  ReadNotes notes;  // counted by the reader's source, which it outlives
  PlainScreen screen(sink, ScreenWidth, 1);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  int status = 0;
  std::string fileAnswer;
  std::unique_ptr<OutputFile> converted;  // the target of --to
  std::string failure;                    // the report of the condition that ended the job
  try {
    try {
      WatchedPrompter prompter(answers, signals);
      fileAnswer = prompter.ask({FileQuestion, "", "", ""});
      const bool fromInput = fileAnswer == StandardStreamName;
      const OutlineFormat format =
          answers.from.value_or(fromInput ? OutlineFormat::Tlo : outlineFormatOfName(fileAnswer));
      // Another program's file is named as it is: .TLO is the default of .TLO files only.
      const std::string outlineName = fromInput || format != OutlineFormat::Tlo
                                          ? fileAnswer
                                          : JobCycle::completeOutlineName(fileAnswer);
      const HeadingSourceMaker source = headingSourceMaker(format, notes);
      if (fromInput) {
        reader.openStream(streams.openInput(), outlineName, source);
      } else {
        reader.open(outlineName, source);
      }
      if (answers.to) {
        std::string target = prompter.ask({"", "", "", outputQuestion().option});
        if (target.empty()) target = StandardStreamName;
        converted = openConversionTarget(target, files, streams, reader.openedOutline());
        convertHeadings(reader, *answers.to, *converted, notes, signals);
        converted->close();
      } else {
        printJob(prompter, reader, channel, screen, outlineName, signals, streams);
      }
    } catch (const ErrorCondition& condition) {
      failure = JobCycle::reportText(condition);
      status = 1;
    } catch (const TerminationSignal& signal) {
      status = 128 + signal.signalNumber;  // the files are still closed properly
    }
    addNotes(notes, fileAnswer, reports);
    if (!failure.empty()) reports.push_back(failure);
    try {
      if (converted) converted->close();
    } catch (const ErrorCondition& condition) {
      reports.push_back(JobCycle::reportText(condition));
      if (status == 0) status = 1;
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
