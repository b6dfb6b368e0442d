#include "control/command_line_job.h"

#include <optional>
#include <span>
#include <vector>

#include "base/interfaces/standard_streams.h"
#include "base/interfaces/termination.h"
#include "console/answer_split.h"
#include "control/command_line_names.h"
#include "control/heading_loop.h"
#include "control/job_cycle.h"
#include "control/job_screen.h"
#include "control/option_prompter.h"
#include "control/print_job.h"
#include "control/settings_questions.h"
#include "formats/format_readers.h"
#include "formats/outline_writer.h"
#include "outline/outline_reader.h"
#include "output/plain_screen.h"
#include "output/print_channel.h"

namespace morvel {

namespace {

// Batch mode's screen is 80 columns wide.
constexpr int ScreenWidth = 80;
// The answer that names standard input or output.
constexpr std::string_view StandardStreamName = "-";
// The operations of a screen that could not be written, as a disk file's would be named.
constexpr const char* ScreenWriteOperation = "PrintChannel.writeText";
constexpr const char* ScreenCloseOperation = "PrintChannel.close";

class HostJobSignals final : public JobSignals {
 public:
  void checkTermination() override { hostTermination().check(); }
  void warn(std::string_view line) override { writeErrorLine(line); }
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

// An outline as the job opened it: the name its job screen shows (code page 437 bytes, as the
// dialog completes it) and the name its reports give (the argument's own bytes).
struct OutlineNames {
  std::string shown;
  std::string reported;
};

// The format an outline is read in: --from's, else the one its name's extension chooses.
OutlineFormat formatOf(const CommandLine& line, std::string_view answer,
                       const std::string& hostName) {
  if (line.job.from) return *line.job.from;
  if (answer == StandardStreamName) return OutlineFormat::Tlo;
  return outlineFormatOfName(hostName.empty() ? answer : std::string_view(hostName));
}

// Opens the outline `answer` (the file question's answer; `hostName` the same argument's own
// bytes) by its name rule, read in `format` through `source` (a .TLO's name gets its .TLO, another
// format's is taken as it stands; without `source` the file is only opened); `names` are set
// before each try, so that a failure names what failed.
void openOutline(OutlineReader& reader, StandardStreams& streams, std::string_view answer,
                 const std::string& hostName, OutlineNames& names, OutlineFormat format,
                 const HeadingSourceMaker& source) {
  const bool tlo = format == OutlineFormat::Tlo;
  if (answer == StandardStreamName) {
    names = {std::string(StandardStreamName), std::string(StandardStreamName)};
    reader.openStream(streams.openInput(), StandardStreamName, source);
    return;
  }
  switch (nameRuleOf(answer)) {
    case NameRule::HostFile:
      // A long name without an extension is the file of that name, or else the .TLO of it.
      if (tlo && hostName.find('.') == std::string::npos) {
        try {
          names = {hostName, hostName};
          reader.openPath(hostName, hostName);
          return;
        } catch (const ErrorCondition& condition) {
          if (condition.code() != cond::FileNotFound) throw;
        }
        names = {hostName + ".TLO", hostName + ".TLO"};
        reader.openPath(names.reported, names.reported);
        return;
      }
      [[fallthrough]];
    case NameRule::HostPath:
      names = {hostName, hostName};
      reader.openPath(hostName, hostName, source);
      return;
    case NameRule::Dialog:
      break;
  }
  if (!tlo) {
    names = {std::string(answer), hostName.empty() ? std::string(answer) : hostName};
    reader.open(answer, source);
    return;
  }
  names = {JobCycle::completeOutlineName(answer), JobCycle::completeOutlineName(hostName)};
  reader.open(names.shown);
}

// The file of each outline of the run, where it can be opened now (an invalid identity where it
// cannot, or for standard input): none of them may be the target, which is opened before their
// jobs run. One that cannot be opened fails in its own job.
std::vector<FileIdentity> outlineFiles(const CommandLine& line, FileSystem& files,
                                       PrinterPorts& ports, StandardStreams& streams) {
  std::vector<FileIdentity> identities(line.outlines.size());
  OutlineReader reader(files, ports);
  for (size_t k = 0; k < line.outlines.size(); ++k) {
    const std::string answer = splitAnswer(line.outlines[k].entry).value_or(std::string());
    if (answer == StandardStreamName) continue;  // nothing to compare
    try {
      OutlineNames names;
      // Opened only: the identity is all that is wanted of it.
      openOutline(reader, streams, answer, line.outlines[k].hostName, names,
                  formatOf(line, answer, line.outlines[k].hostName), nullptr);
      identities[k] = reader.openedOutline().identity;
    } catch (const ErrorCondition&) {
    }
    reader.close();
  }
  return identities;
}

// Opens the target `target` (the print-to answer; `hostName` the -o argument's own bytes) by
// its name rule; gives the name its reports give.
std::string openTarget(PrintChannel& channel, StandardStreams& streams, std::string_view target,
                       const std::string& hostName, const OpenOutline& outline,
                       std::span<const FileIdentity> later) {
  if (target == StandardStreamName) {
    channel.openStream(streams.openOutput());
    return std::string(StandardStreamName);
  }
  if (nameRuleOf(target) != NameRule::Dialog) {
    channel.openPath(hostName, outline, later);
    return hostName;
  }
  channel.open(target, outline, later);
  return hostName.empty() ? std::string(target) : hostName;
}

// The name a report of `condition` gives: the target's for the print channel's and the outline
// writer's operations, else the outline's.
std::string reportOf(const ErrorCondition& condition, const std::string& outline,
                     const std::string& target) {
  const std::string_view operation = condition.operation();
  const bool ofTarget =
      (operation.rfind("PrintChannel.", 0) == 0 || operation.rfind("OutlineWriter.", 0) == 0) &&
      !target.empty();
  return (ofTarget ? target : outline) + ": " + reportText(condition);
}

// The warning lines of what reading or writing another format changed, named by the outline.
void warnNotes(const ReadNotes& notes, std::string_view outline, JobSignals& signals) {
  const std::string name = "morvel: " + std::string(outline) + ": ";
  if (notes.unmapped > 0) {
    signals.warn(name + std::to_string(notes.unmapped) +
                 (notes.unmapped == 1 ? " character" : " characters") +
                 " without a code page 437 byte read as \"?\"");
  }
  if (notes.cut > 0) {
    signals.warn(name + std::to_string(notes.cut) +
                 (notes.cut == 1 ? " heading text" : " heading texts") +
                 " cut to what a heading holds");
  }
}

// The target of the headings written in another format (`target` the print-to answer,
// `hostName` the -o argument's own bytes): standard output for "-", else a file by its name
// rule, never one of the outlines and never a device, which takes printed bytes.
std::unique_ptr<OutputFile> openConversionTarget(std::string_view target,
                                                 const std::string& hostName, FileSystem& files,
                                                 StandardStreams& streams,
                                                 const OpenOutline& outline,
                                                 std::span<const FileIdentity> later) {
  constexpr const char* Operation = "OutlineWriter.open";
  if (target == StandardStreamName) return streams.openOutput();
  std::vector<FileIdentity> outlines{outline.identity};
  outlines.insert(outlines.end(), later.begin(), later.end());
  try {
    if (nameRuleOf(target) != NameRule::Dialog) return files.createPath(hostName, outlines);
    const FileSpec denoted = parseFileName(target, Operation);
    if (denoted.isDevice()) throw ErrorCondition(cond::BadFileMode, Operation);
    if (outline.isNamedBy(denoted)) throw ErrorCondition(cond::FileAlreadyOpen, Operation);
    return files.create(denoted.drive, hostFileName(denoted, Operation), outlines);
  } catch (const ErrorCondition& condition) {
    throw ErrorCondition(condition.code(), Operation);
  }
}

// Writes every heading of `reader` with `writer`, a termination signal looked for every
// SignalOnlyPollEvery headings and after the last.
void convertHeadings(OutlineReader& reader, OutlineWriter& writer, JobSignals& signals) {
  HeadingRecord heading;
  int untilPoll = SignalOnlyPollEvery;
  while (reader.nextHeading(heading)) {
    writer.write(heading.level, heading.text);
    if (--untilPoll == 0) {
      untilPoll = SignalOnlyPollEvery;
      signals.checkTermination();
    }
  }
  signals.checkTermination();
}

// The jobs of --to: each outline's headings in turn, written by one writer to one target (so
// that the file is one document of its format); the first condition ends the run.
int runConversionJobs(const CommandLine& line, FileSystem& files, PrinterPorts& ports,
                      StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports) {
  OutlineReader reader(files, ports);
  OutlineNames outline;
  std::string target;
  std::unique_ptr<OutputFile> file;
  ReadNotes written;  // what the writer cut
  std::unique_ptr<OutlineWriter> writer;
  int status = 0;
  const auto report = [&](const ErrorCondition& condition) {
    reports.push_back(reportOf(condition, outline.reported, target));
  };
  try {
    for (size_t k = 0; k < line.outlines.size() && status == 0; ++k) {
      JobAnswers answers = line.job;
      answers.outline = line.outlines[k].entry;
      WatchedPrompter prompter(answers, signals);
      ReadNotes notes;
      try {
        outline = {};
        const std::string answer = prompter.ask({FileQuestion, "", "", ""});
        const OutlineFormat format = formatOf(line, answer, line.outlines[k].hostName);
        openOutline(reader, streams, answer, line.outlines[k].hostName, outline, format,
                    headingSourceMaker(format, notes));
        if (!writer) {
          std::string chosen = prompter.ask({"", "", "", "output"});
          if (chosen.empty()) chosen = StandardStreamName;
          target = line.targetHostName.empty() ? chosen : line.targetHostName;
          const std::vector<FileIdentity> later = outlineFiles(line, files, ports, streams);
          file = openConversionTarget(
              chosen, line.targetHostName, files, streams, reader.openedOutline(),
              std::span<const FileIdentity>(later.begin() + static_cast<long>(k) + 1, later.end()));
          writer = makeOutlineWriter(*line.job.to, *file, written);
        }
        convertHeadings(reader, *writer, signals);
      } catch (const ErrorCondition& condition) {
        report(condition);
        status = 1;
      }
      warnNotes(notes, outline.reported, signals);
      reader.close();
    }
    try {
      if (writer && status == 0) writer->finish();
      if (file) file->close();
    } catch (const ErrorCondition& condition) {
      report(condition);
      if (status == 0) status = 1;
    }
    warnNotes(written, target, signals);
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  try {
    if (file) file->close();
  } catch (const ErrorCondition&) {
    // Reported above where it could be; a run that a signal ends reports nothing more.
  } catch (const TerminationSignal&) {
  }
  if (const int signalNumber = hostTermination().pending(); signalNumber != 0)
    status = 128 + signalNumber;
  return status;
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
        outline = {};
        const std::string answer = prompter.ask({FileQuestion, "", "", ""});
        const OutlineFormat format = formatOf(line, answer, line.outlines[k].hostName);
        openOutline(reader, streams, answer, line.outlines[k].hostName, outline, format,
                    headingSourceMaker(format, notes));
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
