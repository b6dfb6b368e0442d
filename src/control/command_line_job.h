// One job from the command line: the dialog answered by the options, nothing shown but what the
// job prints to the screen.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"
#include "control/command_line.h"
#include "host/file_system.h"
#include "host/printer_port.h"

namespace morvel {

/// What the command-line job asks of the run before each question and after each heading.
class JobSignals {
 public:
  virtual ~JobSignals() = default;
  /// Consumes a pending Ctrl-Break; true when there was one.
  virtual bool takeBreak() = 0;
  /// Throws TerminationSignal when a termination signal has arrived.
  virtual void checkTermination() = 0;
};

/// The signals of the host (host/signals.h).
JobSignals& hostJobSignals();

/// Runs the job of `answers` as the run's only job, through the same dialog and heading loop as
/// a typed job: the settings questions answered by the options (OptionPrompter), nothing asked
/// or shown. What the job prints to SCRN: goes to `screen` as batch mode writes the screen
/// (PlainScreen), flushed at the end. Every condition ends the job at once; the report of each
/// condition that ended it ("message in operation"), or "*Break*" for a break at a question, is
/// appended to `reports`. Returns the exit status: 0 after the completed job (or a break), 1
/// after a condition, 128 + N after signal N.
int runCommandLineJob(const JobAnswers& answers, TextSink& screen, FileSystem& files,
                      PrinterPorts& ports, JobSignals& signals, std::vector<std::string>& reports);

}  // namespace morvel
