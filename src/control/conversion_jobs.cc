/*
 * Runs the outlines of a command line through one reader, one after another, into one shared
 * writer and target. The first outline is opened before the target, so one that cannot be opened
 * leaves the target unopened. A condition becomes a report and status 1, which stops the loop; a
 * termination signal skips straight to the final close.
 */
#include "control/conversion_jobs.h"

#include <memory>
#include <span>
#include <vector>

#include "base/interfaces/termination.h"
#include "control/heading_loop.h"
#include "control/job_files.h"
#include "control/job_signals.h"
#include "formats/format_readers.h"
#include "formats/outline_writer.h"
#include "outline/outline_reader.h"

namespace morvel {

void convertHeadings(OutlineReader& reader, OutlineWriter& writer, JobSignals& signals) {
  HeadingRecord heading;
  int untilPoll = SignalOnlyPollEvery;
  while (reader.nextHeading(heading)) {
    writer.write(heading.level, heading.text);
    // Counts down to a poll: 130 headings are polled after the 64th and the 128th, then once after
    // the loop.
    if (--untilPoll == 0) {
      untilPoll = SignalOnlyPollEvery;
      signals.checkTermination();
    }
  }
  signals.checkTermination();
}

int runConversionJobs(const CommandLine& line, FileSystem& files, PrinterPorts& ports,
                      StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports) {
  OutlineReader reader(files, ports);
  OutlineNames outline;
  std::string target;
  std::unique_ptr<OutputFile> file;
  ReadNotes written;  // what the writer cut
  // Declared after `file` and `written`, which it is given, so that it is destroyed before them.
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
        openOutlineOfRun(line, k, prompter, reader, streams, outline, notes);
        if (!writer) {
          std::string chosen = prompter.ask({"", "", "", "output"});
          // Built as a string first: GCC 12 warns of a false overlap when the view is assigned.
          if (chosen.empty()) chosen = std::string(StandardStreamName);
          // Set before the opening, so that a condition raised there is reported with the target's
          // name.
          target = line.targetHostName.empty() ? chosen : line.targetHostName;
          const std::vector<FileIdentity> later = outlineFiles(line, files, ports, streams);
          // The outline being read is passed by itself; the span starts after it, at entry 1 when
          // k is 0.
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
      // Finished only once every outline succeeded, but the file is closed after a condition too.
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
  // A signal thrown in the loop bypasses the close above, so the file is closed here.
  try {
    if (file) file->close();
  } catch (const ErrorCondition&) {
    // Reported above where it could be; a run that a signal ends reports nothing more.
  } catch (const TerminationSignal&) {
  }
  // A pending signal replaces even status 0: signal 15 gives 143.
  if (const int signalNumber = hostTermination().pending(); signalNumber != 0)
    status = 128 + signalNumber;
  return status;
}

}  // namespace morvel
