// The jobs of the command line: the dialog answered by the options, one job per OUTLINE, nothing
// shown but what the jobs print to the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/file_system.h"
#include "base/interfaces/printer_port.h"
#include "base/interfaces/standard_streams.h"
#include "base/text_sink.h"
#include "control/command_line.h"

namespace morvel {

/// What the command-line jobs ask of the run before each question and after each heading, and
/// where their warnings go. (A Ctrl-C has no question to break to here: the run makes it a
/// termination signal.)
class JobSignals {
 public:
  virtual ~JobSignals() = default;
  /// Throws TerminationSignal when a termination signal has arrived.
  virtual void checkTermination() = 0;
  /// A warning line for standard error, at once ("morvel: NAME: ...").
  virtual void warn(std::string_view line) { (void)line; }
};

/// The signals of the host (host/signals/signals.h); warnings on standard error.
JobSignals& hostJobSignals();

/// Runs a job for each of `line.outlines` in turn, each through the same dialog and heading loop
/// as a typed job: the file question and the settings questions answered by that OUTLINE and the
/// options (OptionPrompter), nothing asked or shown. A name goes by nameRuleOf: the dialog's
/// rules, or a host file as it stands (an OUTLINE of a long name without an extension, when no
/// such file exists: that name with .TLO). The answer "-" names `streams`: as the outline,
/// standard input; as the target, standard output, which then receives a disk file's bytes
/// without its end mark and filler. A disk file or standard output as the target is opened once
/// and holds every job (one end mark, after the last); a printer or the screen is opened for each
/// job. What the jobs print to SCRN: goes to `screen` as batch mode writes the screen
/// (PlainScreen), flushed at the end. The first condition ends the run; its report, "NAME:
/// message in operation" (NAME: the outline or the target the failing step was working on), is
/// appended to `reports`. Returns the exit status: 0 after every job completed, 1 after a
/// condition, 128 + N after signal N.
int runCommandLineJobs(const CommandLine& line, TextSink& screen, FileSystem& files,
                       PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                       std::vector<std::string>& reports);

/// The one job of `answers`: runCommandLineJobs with OUTLINE `answers.outline` and the target
/// named by its entry.
int runCommandLineJob(const JobAnswers& answers, TextSink& screen, FileSystem& files,
                      PrinterPorts& ports, StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports);

}  // namespace morvel
