#include "control/help_text.h"

#include <algorithm>
#include <string>

#include "control/format_options.h"
#include "control/settings_questions.h"

namespace morvel {

namespace {

constexpr std::string_view Usage = "morvel [OPTION]... OUTLINE";

constexpr std::string_view VersionText =
    "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer\n"
    "version " MORVEL_VERSION "\n";

// The help text before the options, and after them; the options come from the questions.
constexpr std::string_view HelpHead =
    "   or: morvel\n"
    "   or: morvel -h | --help | -V | --version\n"
    "\n"
    "MORVEL prints outline files written by the TELSO! outliner as formatted\n"
    "documents: each heading indented by its level, optionally numbered, word-wrapped\n"
    "to a chosen width and written to a printer (LPT1: to LPT3:), the screen (SCRN:)\n"
    "or a disk file.\n"
    "\n"
    "Without OUTLINE the start screen lists the current directory and asks for the\n"
    "outline file (.TLO is supplied); an empty answer ends the program. Then it asks\n"
    "for the print target, indent, line spacing, separation level, numbering and its\n"
    "style, left margin and line width; an empty answer keeps the value shown. Esc\n"
    "abandons a job while it prints; Ctrl-C at a question ends the program.\n"
    "\n"
    "With OUTLINE it prints that one outline and ends, asking nothing. OUTLINE\n"
    "answers the file question and each option one question of the dialog, exactly\n"
    "as it would be typed there; a missing option keeps the value shown. Standard\n"
    "output carries only what the job prints to SCRN:; a condition is reported on\n"
    "standard error as one line, with exit status 1; Ctrl-C ends the job (130).\n"
    "OUTLINE - reads the outline from standard input; -o - writes what a disk file\n"
    "would hold, without its end mark, to standard output:\n"
    "  morvel -o - plan | iconv -f CP437 -t UTF-8 > plan.txt\n"
    "  morvel -o SCRN: plan | less\n"
    "OUTLINE may also be Markdown (.md, .markdown), Org (.org), OPML (.opml) or the\n"
    ".TLO's lines as UTF-8 text, by its extension or --from; its headings print by\n"
    "the same rules. --to writes the headings in a format instead of printing them\n"
    "(to standard output, or to -o FILE):\n"
    "  morvel --width=60 notes.md\n"
    "  morvel -t opml plan > plan.opml\n"
    "  morvel -t tlo notes.org -o NOTES.TLO\n";

constexpr std::string_view HelpTail =
    "Batch mode: when standard input or output is not a terminal, each input line\n"
    "is one answer, the end of input is the empty answer, and what the screen would\n"
    "show is written to standard output as plain text. These two both print\n"
    "notes.TLO to the file notes.txt:\n"
    "  printf 'notes\\nnotes.txt\\n\\n\\n\\n\\n\\n\\n\\n\\n' | morvel\n"
    "  morvel -o notes.txt notes\n"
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
    "Exit status: 0 after the empty answer, *Break* or a completed job from the\n"
    "command line, 1 when a condition ended the program (its report shown), 2 when\n"
    "it cannot start (such as an argument it does not know), 128 + N after signal N.\n"
    "\n"
    "The full manual: man morvel\n";

// "  -o, --output=TARGET   print to TARGET (LPT1:)": one line of the help text per question.
std::string optionHelp() {
  constexpr size_t HelpColumn = 24;
  std::string text;
  for (const SettingsQuestion& question : SettingsQuestions) {
    std::string line = "  ";
    if (question.shortOption != 0) {
      line += '-';
      line += question.shortOption;
      line += ", ";
    } else {
      line += "    ";
    }
    line += "--";
    line += question.option;
    line += '=';
    line += question.argument;
    line.resize(std::max(line.size() + 1, HelpColumn), ' ');
    line += question.help;
    line += " (" + question.defaultValue() + ")";
    if (question.asked == AskedWhen::NumberingOn) line += ", if numbering";
    text += line + "\n";
  }
  for (const FormatOption& format : FormatOptions) {
    std::string line = "  -";
    line += format.shortOption;
    line += ", --";
    line += format.option;
    line += '=';
    line += format.argument;
    line.resize(std::max(line.size() + 1, HelpColumn), ' ');
    line += format.help;
    text += line + "\n" + std::string(HelpColumn, ' ') + std::string(format.formats) + "\n";
  }
  return text;
}

}  // namespace

std::string_view helpText() {
  static const std::string text = "Usage: " + std::string(Usage) + "\n" + std::string(HelpHead) +
                                  optionHelp() +
                                  "  -h, --help            show this help and exit\n"
                                  "  -V, --version         show the version and exit\n"
                                  "\n" +
                                  std::string(HelpTail);
  return text;
}

std::string_view versionText() { return VersionText; }

}  // namespace morvel
