// The command line's jobs of --to: outlines written in another format, not printed.
#pragma once

#include <string>
#include <vector>

#include "base/interfaces/file_system.h"
#include "base/interfaces/printer_port.h"
#include "base/interfaces/standard_streams.h"
#include "control/command_line.h"
#include "control/command_line_job.h"
#include "formats/outline_writer.h"
#include "outline/outline_reader.h"

namespace morvel {

/// Writes every heading of `reader` with `writer`, a termination signal looked for every
/// SignalOnlyPollEvery headings and after the last.
void convertHeadings(OutlineReader& reader, OutlineWriter& writer, JobSignals& signals);

/// The jobs of --to: each outline's headings in turn, written by one writer to one target (so
/// that the file is one document of its format); the first condition ends the run, its report
/// appended to `reports`. Returns the exit status as runCommandLineJobs does.
int runConversionJobs(const CommandLine& line, FileSystem& files, PrinterPorts& ports,
                      StandardStreams& streams, JobSignals& signals,
                      std::vector<std::string>& reports);

}  // namespace morvel
