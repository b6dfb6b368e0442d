// One job from the command line: the dialog answered by the options, nothing shown but what the
// job prints to the screen.
#pragma once

#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/printer_port.h"
#include "base/standard_streams.h"
#include "base/text_sink.h"
#include "control/command_line.h"

namespace morvel {

/// What the command-line job asks of the run before each question and after each heading. (A
/// Ctrl-C has no question to break to here: the run makes it a termination signal.)
class JobSignals {
 public:
  virtual ~JobSignals() = default;
  /// Throws TerminationSignal when a termination signal has arrived.
  virtual void checkTermination() = 0;
};

/// The signals of the host (host/signals/signals.h).
JobSignals& hostJobSignals();

/// Runs the job of `answers` as the run's only job, through the same dialog and heading loop as
/// a typed job: the file question and the settings questions answered by OUTLINE and the options
/// (OptionPrompter), nothing asked or shown. The answer "-" names `streams`: as the outline,
/// standard input; as the target, standard output, which then receives a disk file's bytes
/// without its end mark and filler. What the job prints to SCRN: goes to `screen` as batch mode
/// writes the screen (PlainScreen), flushed at the end. Every condition ends the job at once; the
/// report of each condition that ended it ("message in operation") is appended to `reports`.
/// Returns the exit status: 0 after the completed job, 1 after a condition, 128 + N after signal N.
int runCommandLineJob(const JobAnswers& answers, TextSink& screen, FileSystem& files,
                      PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports);

}  // namespace morvel
