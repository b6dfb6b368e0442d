#include "control/job_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/settings_questions.h"
#include "support/budget_outline.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/memory_terminal.h"

namespace morvel {
namespace {

using testing::Budget;
using testing::diskImage;
using testing::MemoryTerminal;

// Budget with the default layout: a separating line end before each level-1 heading, margin 8,
// three blanks per level, alpha labels.
constexpr std::string_view BudgetPrinted =
    "\r\n        A: Budget\r\n"
    "           1: Salaries\r\n"
    "           2: Rent\r\n"
    "\r\n        B: Plans\r\n";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Lines of a transcript ("\n" for each line end).
std::vector<std::string> lines(const std::string& transcript) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = transcript.find('\n', start)) != std::string::npos; start = end + 1) {
    out.push_back(transcript.substr(start, end - start));
  }
  out.push_back(transcript.substr(start));
  return out;
}

// The program's parts over in-memory fakes: one printer port (LPT1), a disk of the test's files.
struct Rig {
  explicit Rig(MemoryTerminal::Input input = MemoryTerminal::Input::Keys) : terminal(80, input) {
    terminal.useClock(&clock);
  }
  MemoryTerminal terminal;
  testing::MemoryFileSystem files;
  testing::MemoryPrinterPorts ports{1};
  testing::FakeClock clock;
  Console console{terminal, files, clock};
  OutlineReader reader{files, ports};
  PrintChannel channel{files, ports, console};
  JobCycle cycle{console, reader, channel};
};

class JobCycleTest : public ::testing::Test {
 protected:
  explicit JobCycleTest(MemoryTerminal::Input input = MemoryTerminal::Input::Keys) : rig_(input) {}

  // The file answer and the dialog's answers of one job (numbering left on, so every question
  // of the settings table is asked), then no key while the job prints: a key typed ahead would
  // be taken by the key poll.
  void job(std::string_view outline, std::string_view target, std::string_view indent = "",
           std::string_view width = "") {
    terminal_.typeLine(outline);
    for (const SettingsQuestion& question : SettingsQuestions) {
      if (!question.isAskedWith(PrintSettings{}.numberingAnswer)) continue;
      terminal_.typeLine(question.option == "output"   ? target
                         : question.option == "indent" ? indent
                         : question.option == "width"  ? width
                                                       : "");
    }
    terminal_.idlePolls(IdleJob);
  }
  static constexpr int IdleJob = 1000;
  void answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view a : answers) terminal_.typeLine(a);
  }

  std::string file(const std::string& name) const {
    return files_.contents(0, name).value_or("<no file " + name + ">");
  }
  int beeps() const {
    int count = 0;
    for (const auto& tone : terminal_.tones()) count += tone.hertz == 800;
    return count;
  }
  // The report at the end of the transcript: a line end, "message in operation" and its line
  // end, then the end sequence's line end. Empty when the transcript does not end that way.
  std::string report() const {
    const std::vector<std::string> all = lines(terminal_.transcript());
    const size_t n = all.size();
    if (n < 5 || !all[n - 1].empty() || !all[n - 2].empty() || !all[n - 4].empty()) return "";
    return all[n - 3];
  }
  // How often the file question was asked.
  int startScreens() const {
    const std::string& t = terminal_.transcript();
    int count = 0;
    for (size_t at = 0; (at = t.find("TLO File to Print", at)) != std::string::npos; ++at) ++count;
    return count;
  }

  Rig rig_;
  MemoryTerminal& terminal_ = rig_.terminal;
  testing::MemoryFileSystem& files_ = rig_.files;
  testing::MemoryPrinterPorts& ports_ = rig_.ports;
  Console& console_ = rig_.console;
  OutlineReader& reader_ = rig_.reader;
  PrintChannel& channel_ = rig_.channel;
  JobCycle& cycle_ = rig_.cycle;
};

TEST(CompleteOutlineName, DefaultExtension) {
  static const struct {
    const char* answer;
    const char* name;
  } Cases[] = {
      {"report", "report.TLO"},
      {"report.txt", "report.TLO"},
      {"a.b.c", "a.TLO"},
      {"name.", "name.TLO"},
      {".", ".TLO"},
      {"Report.tlo", "Report.TLO"},
      {"b:x", "b:x.TLO"},
      {"x.", "x.TLO"},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(JobCycle::completeOutlineName(c.answer), c.name) << "answer '" << c.answer << "'";
  }
}

TEST_F(JobCycleTest, StartScreenAndTheEmptyAnswer) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({""});
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(terminal_.row(4).substr(0, 11), std::string(11, ' '));
  EXPECT_EQ(terminal_.trimmedRow(4).substr(11),
            "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer");
  EXPECT_EQ(terminal_.trimmedRow(5), "");
  EXPECT_EQ(terminal_.trimmedRow(6), "BUDGET  .TLO");
  EXPECT_EQ(terminal_.trimmedRow(7), "");
  EXPECT_EQ(terminal_.row(8).substr(0, 33), "  TLO File to Print <CR to end>? ");
  // The answer's line end, then the end sequence's: the cursor two rows further down.
  EXPECT_EQ(console_.cursorRow(), 10);
  EXPECT_EQ(files_.names(0), std::vector<std::string>{"BUDGET.TLO"});
  EXPECT_EQ(ports_.printer(1)->received, "");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(JobCycleTest, JobToDiskFileThenToPrinter) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  job("budget", "out.txt", "", "40");
  job("budget", "");  // LPT1:
  answer({""});
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(file("out.txt"), diskImage(std::string(BudgetPrinted) + "\f"));
  // The second job's dialog offers the defaults again.
  const std::string& t = terminal_.transcript();
  EXPECT_NE(t.find("  Line Width of 66 ? \n", t.find("Printing budget.TLO to out.txt")),
            std::string::npos);
  EXPECT_EQ(ports_.printer(1)->received, std::string(BudgetPrinted) + "\f");
  EXPECT_EQ(ports_.printer(1)->jobsEnded, 1u);
  // The printer's job is called by the outline's name as the job screen shows it.
  EXPECT_EQ(ports_.printer(1)->jobNames, std::vector<std::string>{"budget.TLO"});
  EXPECT_NE(terminal_.transcript().find("Printing budget.TLO to out.txt\n"), std::string::npos);
  EXPECT_NE(terminal_.transcript().find("Printing budget.TLO to LPT1:\n"), std::string::npos);
  EXPECT_EQ(startScreens(), 3);
}

TEST_F(JobCycleTest, FirstLineWithoutDotPrintsOnlyTheFormFeed) {
  files_.addFile(0, "NOTES.TLO", "Notes\r\n.00001 1  Never printed\r\n");
  job("notes", "out.txt");
  answer({""});
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(file("out.txt"), diskImage("\f"));
}

TEST_F(JobCycleTest, JobScreenAndTerminationClosesTheTarget) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"budget", "out.txt", "", "", "", "", "", "", ""});
  terminal_.idlePolls(1);
  terminal_.terminateWith(15);
  EXPECT_EQ(cycle_.run(), 128 + 15);
  EXPECT_EQ(terminal_.trimmedRow(10), "         Printing budget.TLO to out.txt");
  // Two headings printed, then the end mark: the file is whole.
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: Budget\r\n           1: Salaries\r\n"));
  EXPECT_FALSE(channel_.isOpen());
  EXPECT_FALSE(reader_.isOpen());
}

TEST_F(JobCycleTest, TerminationAtAnAnswer) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"budget"});
  terminal_.terminateWith(1);
  EXPECT_EQ(cycle_.run(), 128 + 1);
  EXPECT_FALSE(reader_.isOpen());
  EXPECT_EQ(report(), "");
}

// What the key poll after each heading finds, and how much of the four-heading outline that
// lets out. Script: "." a poll that finds nothing, "E" Esc, "B" Ctrl-Break, "F" F1, else that
// character's key.
TEST_F(JobCycleTest, KeysDuringAJob) {
  static const struct {
    const char* keys;
    int headings;  // printed before the job ended
    bool formFeed;
  } Cases[] = {
      {"", 4, true},     {"E", 1, false}, {".E", 2, false}, {"xE", 2, false},   {"...E", 4, false},
      {"qF\r", 4, true}, {"B", 4, true},  {"BE", 2, false}, {"....E", 4, true},
  };
  const std::string printed[] = {"\r\n        A: Budget\r\n", "           1: Salaries\r\n",
                                 "           2: Rent\r\n", "\r\n        B: Plans\r\n"};
  for (const auto& c : Cases) {
    Rig rig;
    MemoryTerminal& terminal = rig.terminal;
    testing::MemoryFileSystem& files = rig.files;
    JobCycle& cycle = rig.cycle;
    files.addFile(0, "BUDGET.TLO", std::string(Budget));
    for (std::string_view a : {"budget", "out.txt", "", "", "", "", "", "", ""})
      terminal.typeLine(a);
    for (const char* k = c.keys; *k != '\0'; ++k) {
      switch (*k) {
        case '.':
          terminal.idlePolls(1);
          break;
        case 'E':
          terminal.pressKey(Key::character(27));
          break;
        case 'B':
          terminal.pressBreak();
          break;
        case 'F':
          terminal.pressKey(Key::special(ExtendedKey::F1));
          break;
        default:
          terminal.pressKey(Key::character(static_cast<uint8_t>(*k)));
          break;
      }
    }
    terminal.idlePolls(8);  // the rest of the job finds no key
    // A key left over after the job is the first key of the next file answer: an Esc there
    // blanks the entry, so the empty answer still ends the program.
    terminal.typeLine("");
    EXPECT_EQ(cycle.run(), 0) << "keys '" << c.keys << "'";
    std::string expected;
    for (int i = 0; i < c.headings; ++i) expected += printed[i];
    if (c.formFeed) expected += '\f';
    EXPECT_EQ(files.contents(0, "out.txt").value_or(""), diskImage(expected))
        << "keys '" << c.keys << "'";
    EXPECT_EQ(terminal.pendingEvents(), 0u) << "keys '" << c.keys << "'";
  }
}

TEST_F(JobCycleTest, EscStartsTheNextCycleWithTheDefaults) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"budget", "out.txt", "5", "", "", "", "", "", "40"});
  terminal_.pressKey(Key::character(27));
  answer({"budget", "LPT1:"});
  terminal_.pressBreak();
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: Budget\r\n"));
  EXPECT_TRUE(endsWith(terminal_.transcript(), "  Indent 3 spaces/level ? \n*Break*\n"))
      << terminal_.transcript();
}

TEST_F(JobCycleTest, BreakAtAnAnswerEndsWithStatusZero) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"budget", "out.txt"});
  terminal_.typeText("4");
  terminal_.pressBreak();
  EXPECT_EQ(cycle_.run(), 0);
  const std::vector<std::string> all = lines(terminal_.transcript());
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[all.size() - 2], "*Break*");
  EXPECT_EQ(all.back(), "");
  EXPECT_FALSE(reader_.isOpen());
  EXPECT_EQ(files_.contents(0, "out.txt"), std::nullopt);
}

TEST_F(JobCycleTest, BreakAtTheFileQuestionWithCtrlC) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  terminal_.pressKey(Key::character(3));
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(terminal_.trimmedRow(9), "*Break*");
}

// Conditions and the error policy: the first one of a cycle in the recoverable set beeps and
// returns to the start screen; everything else ends the program with the report and status 1.
TEST_F(JobCycleTest, ErrorPolicy) {
  static const struct {
    const char* name;
    std::vector<std::string> answers;
    int status;
    const char* message;  // the report's message, or "" for none
    int beeps;
    int startScreens;
  } Cases[] = {
      {"one missing outline", {"missing", ""}, 0, "", 1, 2},
      {"two missing outlines", {"missing", "nothere"}, 1, "File not found", 1, 2},
      {"a device the name rules refuse",
       {"budget", "PRN:", "", "", "", "", "", "", ""},
       1,
       "Bad file number",
       0,
       1},
      {"an absent printer port",
       {"budget", "LPT2:", "", "", "", "", "", "", ""},
       1,
       "Device Unavailable",
       0,
       1},
      {"the outline as its own target",
       {"budget", "BUDGET.TLO", "", "", "", "", "", "", ""},
       1,
       "File already open",
       0,
       1},
      {"a number out of range", {"budget", "", "1E6"}, 1, "Overflow", 0, 1},
      {"a bad outline name", {"PRN:x"}, 1, "Bad file number", 0, 1},
      {"a missing outline, then an overflow",
       {"missing", "budget", "", "", "40000"},
       1,
       "Overflow",
       1,
       2},
      {"recoveries in two cycles",
       {"missing", "budget", "out.txt", "", "", "", "", "", "", "", "~", "missing", ""},
       0,
       "",
       2,
       4},
  };
  for (const auto& c : Cases) {
    Rig rig;
    MemoryTerminal& terminal = rig.terminal;
    testing::MemoryFileSystem& files = rig.files;
    JobCycle& cycle = rig.cycle;
    const OutlineReader& reader = rig.reader;
    const PrintChannel& channel = rig.channel;
    files.addFile(0, "BUDGET.TLO", std::string(Budget));
    for (const std::string& a : c.answers) {
      // "~": no key while a job prints.
      if (a == "~") {
        terminal.idlePolls(IdleJob);
      } else {
        terminal.typeLine(a);
      }
    }

    EXPECT_EQ(cycle.run(), c.status) << c.name;
    const std::vector<std::string> all = lines(terminal.transcript());
    const size_t n = all.size();
    ASSERT_GE(n, 4u) << c.name;
    // The transcript ends with the answer's line end, [a line end, the report, its line end,]
    // and the end sequence's line end.
    EXPECT_EQ(all[n - 1], "") << c.name;
    EXPECT_EQ(all[n - 2], "") << c.name;
    if (*c.message != '\0') {
      EXPECT_EQ(all[n - 4], "") << c.name;
      EXPECT_EQ(all[n - 3].rfind(std::string(c.message) + " in ", 0), 0u)
          << c.name << ": report '" << all[n - 3] << "'";
      EXPECT_GT(all[n - 3].size(), std::string(c.message).size() + 4) << c.name;
    } else {
      EXPECT_EQ(all[n - 3], "  TLO File to Print <CR to end>? ") << c.name;
    }
    int beeps = 0;
    for (const auto& tone : terminal.tones()) beeps += tone.hertz == 800;
    EXPECT_EQ(beeps, c.beeps) << c.name;
    int screens = 0;
    for (const std::string& line : all) screens += line.rfind("  TLO File to Print", 0) == 0;
    EXPECT_EQ(screens, c.startScreens) << c.name;
    EXPECT_FALSE(reader.isOpen()) << c.name;
    EXPECT_FALSE(channel.isOpen()) << c.name;
    EXPECT_EQ(files.contents(0, "BUDGET.TLO"), std::string(Budget)) << c.name;
  }
}

TEST_F(JobCycleTest, MissingOutlineAsksNoQuestion) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"missing"});
  terminal_.typeText("x");
  EXPECT_THROW(cycle_.run(), MemoryTerminal::ScriptEnded);
  EXPECT_EQ(terminal_.transcript().find("Print to"), std::string::npos);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(terminal_.trimmedRow(8), "  TLO File to Print <CR to end>? x");
  EXPECT_EQ(terminal_.trimmedRow(9), "");
}

// The break pending when the recovery beeps is shown instead of the beep.
TEST_F(JobCycleTest, BreakPendingAtTheBeep) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  answer({"missing"});
  terminal_.pressBreak();
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(endsWith(terminal_.transcript(), "? missing\n\n*Break*\n")) << terminal_.transcript();
}

TEST_F(JobCycleTest, EmptyDirectoryBeepsThenReports) {
  EXPECT_EQ(cycle_.run(), 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(report().rfind("File not found in ", 0), 0u) << report();
  EXPECT_EQ(startScreens(), 0);
  EXPECT_EQ(terminal_.pendingEvents(), 0u);
}

TEST_F(JobCycleTest, SerialTargetRecoversWithTheTypedSettings) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  const std::string serial = "COM1:" + std::string(65, 'x');
  job("budget", serial, "5", "300");
  // The second pass offers what was typed; the width of 300 is offered as 0.
  answer({"budget", "out.txt", "", "", "", "", "", ""});
  terminal_.pressBreak();
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(endsWith(terminal_.transcript(), "  Line Width of 0 ? \n*Break*\n"))
      << terminal_.transcript();
  EXPECT_NE(terminal_.transcript().find("  Indent 5 spaces/level ? \n"), std::string::npos);
  EXPECT_NE(terminal_.transcript().find(serial + "? out.txt\n"), std::string::npos);
}

TEST_F(JobCycleTest, WideLineTypedAtTheLastQuestionIsUsed) {
  // 300 columns: the heading of 244 characters stays on one line.
  const std::string text(120, 'w');
  files_.addFile(0, "WIDE.TLO", ".00001 1  " + text + " " + text + "\r\n");
  job("wide", "out.txt", "", "300");
  answer({""});
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: " + text + " " + text + "\r\n\f"));
}

TEST_F(JobCycleTest, OutOfPaperEndsWithItsReport) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  ports_.printer(1)->statusAt[5] = PrinterStatus::PaperOut | PrinterStatus::IoError;
  job("budget", "");
  EXPECT_EQ(cycle_.run(), 1);
  EXPECT_EQ(report().rfind("Out of Paper in ", 0), 0u) << report();
  EXPECT_EQ(ports_.printer(1)->received, std::string(BudgetPrinted.substr(0, 5)));
  EXPECT_EQ(terminal_.trimmedRow(10), "         Printing budget.TLO to LPT1:");
}

TEST_F(JobCycleTest, NegativeLevelEndsTheJobWithTheFileClosed) {
  files_.addFile(0, "BAD.TLO", ".00001 1  First\r\n.00002-1  Broken\r\n.00003 1  Never\r\n");
  job("bad", "out.txt");
  EXPECT_EQ(cycle_.run(), 1);
  EXPECT_EQ(report().rfind("Illegal function call in ", 0), 0u) << report();
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: First\r\n"));
}

TEST_F(JobCycleTest, DiskFullAtTheEndOfTheJobIsReported) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  files_.writeFailsAt = std::make_pair(size_t{0}, cond::DiskFull);
  job("budget", "out.txt");
  EXPECT_EQ(cycle_.run(), 1);
  EXPECT_EQ(report().rfind("Disk full in ", 0), 0u) << report();
}

class JobCycleLinesTest : public JobCycleTest {
 protected:
  JobCycleLinesTest() : JobCycleTest(MemoryTerminal::Input::Lines) {}
};

TEST_F(JobCycleLinesTest, EndOfInputIsTheEmptyAnswer) {
  files_.addFile(0, "BUDGET.TLO", std::string(Budget));
  job("budget", "out.txt");
  EXPECT_EQ(cycle_.run(), 0);
  EXPECT_EQ(file("out.txt"), diskImage(std::string(BudgetPrinted) + "\f"));
  EXPECT_EQ(startScreens(), 2);
}

}  // namespace
}  // namespace morvel
