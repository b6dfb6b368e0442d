// MORVEL: prints TELSO! outline files as formatted documents.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "console/console.h"
#include "control/job_cycle.h"
#include "host/clock.h"
#include "host/file_system.h"
#include "host/host_printer_ports.h"
#include "host/host_terminal.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace {

constexpr const char* VersionText =
    "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer\n"
    "version " MORVEL_VERSION "\n";

constexpr const char* HelpText =
    "Usage: morvel [--help | --version]\n"
    "\n"
    "MORVEL prints outline files written by the TELSO! outliner as formatted documents: each\n"
    "heading indented by its level, optionally numbered, word-wrapped to a chosen width and\n"
    "written to a printer (LPT1: to LPT3:), the screen (SCRN:) or a disk file.\n"
    "\n"
    "The start screen lists the current directory and asks for the outline file (.TLO is\n"
    "supplied); an empty answer ends the program. Then it asks for the print target, indent,\n"
    "line spacing, separation level, numbering and its style, left margin and line width; an\n"
    "empty answer keeps the value shown. Esc abandons a job while it prints; Ctrl-C at a\n"
    "question ends the program.\n"
    "\n"
    "Batch mode: when standard input or output is not a terminal, each input line is one\n"
    "answer, the end of input is the empty answer, and what the screen would show is written\n"
    "to standard output as plain text. For example:\n"
    "  printf 'notes\\nnotes.txt\\n\\n\\n\\n\\n\\n\\n\\n\\n' | morvel\n"
    "prints notes.TLO to the file notes.txt.\n"
    "\n"
    "Environment:\n"
    "  MORVEL_LPT1, MORVEL_LPT2, MORVEL_LPT3\n"
    "      where a printer port's bytes go: a path (a printer device such as /dev/usb/lp0, or\n"
    "      any file, appended to) or cups: / cups:QUEUE for a CUPS destination. An unset port\n"
    "      is absent, except LPT1, which is the default CUPS destination when there is one.\n"
    "  MORVEL_DRIVE_A ... MORVEL_DRIVE_Y\n"
    "      the host directory of each drive letter (A: to Y:); a name without a drive is in\n"
    "      the current directory.\n"
    "\n"
    "Exit status: 0 after the empty answer or *Break*, 1 when an error ended the program (its\n"
    "report shown), 2 when it cannot start, 128 + N after signal N.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(HelpText, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::fputs(VersionText, stdout);
      return 0;
    }
    std::fprintf(stderr, "morvel: unknown argument '%s' (usage: morvel [--help | --version])\n",
                 argv[1]);
    return 2;
  }

  std::string error;
  std::unique_ptr<morvel::Terminal> terminal = morvel::openHostTerminal(error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "morvel: %s\n", error.c_str());
    return 2;
  }
  // The terminal's factory has installed the handlers of SIGINT, SIGTERM and SIGHUP.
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
  } catch (const std::exception& failure) {
    console.finish();
    std::fprintf(stderr, "morvel: %s\n", failure.what());
    return 1;
  }
  // The terminal is restored with the last screen left in it.
  console.finish();
  return status;
}
