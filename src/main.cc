// MORVEL: prints TELSO! outline files as formatted documents.
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/clock.h"
#include "base/interfaces/file_system.h"
#include "console/console.h"
#include "control/command_line.h"
#include "control/command_line_job.h"
#include "control/job_cycle.h"
#include "host/printers/host_printer_ports.h"
#include "host/signals/signals.h"
#include "host/streams/buffered_output.h"
#include "host/streams/standard_error.h"
#include "host/streams/standard_output.h"
#include "host/streams/standard_streams.h"
#include "host/terminal/host_terminal.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace {

// Memory that could not be had where no step names it (the run's start or end).
std::string outOfMemoryReport() {
  return morvel::JobCycle::reportText(
      morvel::ErrorCondition(morvel::cond::OutOfMemory, "CommandLineJob.run"));
}

// --help and --version: exit status 1 when the text did not reach standard output.
int writeText(std::string_view text) {
  std::string error;
  if (morvel::writeStandardOutput(text, error)) return 0;
  morvel::writeErrorLine("morvel: " + error);
  return 1;
}

// The jobs of the command line, printing to SCRN: on standard output; each report is a line on
// standard error, "morvel: NAME: report".
int printJobs(const morvel::CommandLine& line) {
  std::vector<std::string> reports;
  int status = 1;
  try {
    std::unique_ptr<morvel::BufferedOutput> output = morvel::openStandardOutput();
    // No question for a Ctrl-C to break to: it ends the job as SIGTERM does.
    morvel::endRunOnInterrupt();
    morvel::HostPrinterPorts ports;
    status = morvel::runCommandLineJobs(line, *output, morvel::hostFileSystem(), ports,
                                        morvel::hostStandardStreams(), morvel::hostJobSignals(),
                                        reports);
  } catch (const std::bad_alloc&) {
    reports.push_back(outOfMemoryReport());
    status = 1;
  } catch (const std::exception& failure) {
    reports.push_back(failure.what());
    status = 1;
  }
  for (const std::string& report : reports) morvel::writeErrorLine("morvel: " + report);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  morvel::holdStandardDescriptors();
  const morvel::CommandLine line = morvel::parseCommandLine(argc, argv);
  switch (line.request) {
    case morvel::CommandLine::Request::Help:
      return writeText(morvel::helpText());
    case morvel::CommandLine::Request::Version:
      return writeText(morvel::versionText());
    case morvel::CommandLine::Request::UsageError:
      morvel::writeErrorLine("morvel: " + line.usageError);
      return 2;
    case morvel::CommandLine::Request::Job:
      return printJobs(line);
    case morvel::CommandLine::Request::Start:
      break;
  }

  std::string error;
  std::unique_ptr<morvel::Terminal> terminal = morvel::openHostTerminal(error);
  if (terminal == nullptr) {
    morvel::writeErrorLine("morvel: " + error);
    return 2;
  }
  // The terminal's factory has installed the signal handlers.
  morvel::FileSystem& files = morvel::hostFileSystem();
  // The ports are opened once, at start, and kept for the whole run; CUPS (and libcups) is
  // touched only when a CUPS port is first used.
  morvel::HostPrinterPorts ports;
  morvel::Console console(*terminal, files, morvel::systemClock());
  morvel::OutlineReader reader(files, ports);
  morvel::PrintChannel channel(files, ports, console);
  morvel::JobCycle cycle(console, reader, channel);

  int status = 1;
  try {
    status = cycle.run();
  } catch (const std::bad_alloc&) {
    console.finish();
    morvel::writeErrorLine(morvel::JobCycle::reportText(
        morvel::ErrorCondition(morvel::cond::OutOfMemory, "JobCycle.run")));
    return 1;
  } catch (const std::exception& failure) {
    console.finish();
    morvel::writeErrorLine(std::string("morvel: ") + failure.what());
    return 1;
  }
  // The terminal is restored with the last screen left in it.
  console.finish();
  // A termination signal wins over any ending that came after it.
  if (int signal = morvel::pendingTermination(); signal != 0) status = 128 + signal;
  return status;
}
