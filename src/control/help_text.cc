/*
 * Builds the texts that answer --help and --version. helpText sets a fixed head and tail around
 * option lines that optionHelp generates from SettingsQuestions and FormatOptions, so a row added
 * to either table shows up in the help with no edit here. optionLine does the column layout for
 * both tables. The help is joined on the first call and kept, while the version text is a
 * compile-time constant, so the views handed out do not depend on any storage of the caller.
 */
#include "control/help_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "control/format_options.h"
#include "control/settings_questions.h"

namespace morvel {

namespace {

// helpText writes "Usage: " before this, and HelpHead goes on with "   or: " on the next line.
// Both prefixes are seven characters wide, so the two command forms line up.
constexpr std::string_view Usage = "morvel [OPTION]... OUTLINE...";

// MORVEL_VERSION is joined by literal concatenation, so it must expand to a string literal; a
// number or a variable would not compile here.
constexpr std::string_view VersionText =
    "morvel (MORVEL) " MORVEL_VERSION
    "\n"
    "Copyright (C) 2026 The MORVEL developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The help text before the options, and after them; the options come from the questions.
constexpr std::string_view HelpHead =
    "   or: morvel\n"
    "Print each TELSO! OUTLINE as a formatted document: each heading indented by its\n"
    "level, optionally numbered, word-wrapped to a chosen width and written to a\n"
    "printer (LPT1: to LPT3:), the screen (SCRN:) or a file, asking nothing. Each\n"
    "option answers one question of the dialog; a missing option keeps the value\n"
    "shown. Without OUTLINE the start screen lists the current directory and asks.\n"
    "\n"
    "OUTLINE and TARGET: a name with '/' or one too long for 8 + 3 (such as\n"
    "ProjectPlanning.TLO) is that file as it stands; any other name is the dialog's\n"
    "(.TLO supplied, letter case ignored, A: to Y: drives). OUTLINE - reads standard\n"
    "input; -o - writes to standard output what a file would hold.\n"
    "\n"
    "Other programs' outlines: Markdown (.md, .markdown), Org (.org), OPML (.opml)\n"
    "and the .TLO's lines as UTF-8 text, by the extension or --from, print by the\n"
    "same rules; --to writes the headings in a format instead (to -o -, or -o FILE).\n"
    "\n"
    "Options:\n";

// Starts with a line end because the fixed --version line comes right before it and a blank line
// must separate the two. In the printf example the backslashes are doubled so that the reader sees
// \n for the shell's printf to interpret, not a real line break.
constexpr std::string_view HelpTail =
    "\n"
    "Examples:\n"
    "  morvel -o plan.txt plan            print plan.TLO to the file plan.txt\n"
    "  morvel -o - plan | iconv -f CP437 -t UTF-8 > plan.txt\n"
    "  morvel -o SCRN: notes/*.TLO | less\n"
    "  morvel --numbering=n --width=60 -o - agenda minutes | lp\n"
    "  morvel --width=60 notes.md          print a Markdown outline\n"
    "  morvel -t opml plan > plan.opml     plan.TLO as OPML\n"
    "  morvel -t tlo notes.org -o NOTES.TLO\n"
    "\n"
    "Several outlines are several jobs with the same settings, to one target (a file\n"
    "holds them all). Standard output carries only what the jobs print to SCRN: or\n"
    "to -o -; a condition is reported on standard error as \"morvel: NAME: report\",\n"
    "with exit status 1; Ctrl-C ends the jobs (130).\n"
    "\n"
    "Batch mode: when standard input or output is not a terminal and there is no\n"
    "OUTLINE, each input line is one answer, the end of input is the empty answer,\n"
    "and what the screen would show is written to standard output as plain text.\n"
    "This prints notes.TLO to the file notes.txt, as morvel -o notes.txt notes does:\n"
    "  printf 'notes\\nnotes.txt\\n\\n\\n\\n\\n\\n\\n\\n\\n' | morvel\n"
    "\n"
    "Environment:\n"
    "  MORVEL_LPT1, MORVEL_LPT2, MORVEL_LPT3\n"
    "      where a printer port's bytes go: a path (a printer device such as\n"
    "      /dev/usb/lp0, or any file, appended to) or cups: / cups:QUEUE for a CUPS\n"
    "      destination. An unset port is absent, except LPT1, which is the default\n"
    "      CUPS destination when there is one.\n"
    "  MORVEL_DRIVE_A ... MORVEL_DRIVE_Y\n"
    "      the host directory of each drive letter (A: to Y:); a name without a\n"
    "      drive is in the current directory.\n"
    "\n"
    "Exit status: 0 after the empty answer, *Break* or completed jobs from the\n"
    "command line, 1 when a condition ended the program (its report shown), 2 when\n"
    "it cannot start (such as an argument it does not know), 128 + N after signal N\n"
    "(141 when the reader of standard output has gone).\n"
    "\n"
    "The full manual: man morvel\n";

// Counted from 0, so 24 characters stand before an option's help. The --help and --version lines
// in helpText are padded to this column by hand and must be changed along with it.
constexpr size_t HelpColumn = 24;

// "  -o, --output=TARGET   print to TARGET": an option's line of the help text, its help from the
// help column (`shortOption` 0: none, four blanks in its place).
std::string optionLine(char shortOption, std::string_view option, std::string_view argument,
                       std::string_view help) {
  std::string line = "  ";
  if (shortOption != 0) {
    line += '-';
    line += shortOption;
    line += ", ";
  } else {
    // As wide as "-o, ", so the long options start in the same column with or without a short one.
    line += "    ";
  }
  line += "--";
  line += option;
  line += '=';
  line += argument;
  // Pads to the help column but leaves at least one blank after a long option. "  -o,
  // --output=TARGET" has 21 characters and grows to 24; a line of 26 would grow to 27, its help
  // starting further right. The new size exceeds the old one, so nothing is cut off.
  line.resize(std::max(line.size() + 1, HelpColumn), ' ');
  line += help;
  return line;
}

// "  -o, --output=TARGET   print to TARGET (LPT1:)": one line of the help text per question.
std::string optionHelp() {
  std::string text;
  for (const SettingsQuestion& question : SettingsQuestions) {
    std::string line =
        optionLine(question.shortOption, question.option, question.argument, question.help);
    // The default is asked of the question itself, so the help has no second copy of it to keep in
    // step.
    line += " (" + question.defaultValue() + ")";
    if (question.asked == AskedWhen::NumberingOn) line += ", if numbering";
    text += line + "\n";
  }
  // Format options have no default to show; their formats go on a second line, indented to the
  // help column so that they stand under the help.
  for (const FormatOption& format : FormatOptions) {
    text += optionLine(format.shortOption, format.option, format.argument, format.help) + "\n" +
            std::string(HelpColumn, ' ') + std::string(format.formats) + "\n";
  }
  return text;
}

}  // namespace

std::string_view helpText() {
  // A function-local static is built once, on the first call, even when threads race for it. The
  // string is const, so the returned view keeps pointing at unchanged text after the call.
  static const std::string text = "Usage: " + std::string(Usage) + "\n" + std::string(HelpHead) +
                                  optionHelp() +
                                  "  -h, --help            show this help and exit\n"
                                  "  -V, --version         show the version and exit\n" +
                                  std::string(HelpTail);
  return text;
}

std::string_view versionText() { return VersionText; }

}  // namespace morvel
