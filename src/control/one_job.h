// One job from the command line: the dialog answered by the options, nothing shown but what the
// job prints to the screen.
#pragma once

#include <string>
#include <vector>

#include "control/command_line.h"
#include "host/clock.h"
#include "host/file_system.h"
#include "host/printer_port.h"
#include "host/terminal.h"

namespace morvel {

/// Runs the job of `answers` as the run's only job, through the same console, dialog and job
/// steps as a typed job. `output` is the terminal of batch mode; of all the console shows, only
/// what the job prints to SCRN: reaches it, written as batch mode writes it. Appends the report
/// of each condition that ended the job (or "*Break*") to `reports`. Returns the exit status: 0
/// after the completed job, 1 after a condition, 128 + N after signal N.
int runOneJob(const JobAnswers& answers, Terminal& output, FileSystem& files, PrinterPorts& ports,
              Clock& clock, std::vector<std::string>& reports);

}  // namespace morvel
