#include "control/one_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "control/job_cycle.h"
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

// The nine answers in dialog order (the file question first); missing ones empty.
JobAnswers answersOf(std::initializer_list<std::string> given) {
  std::vector<std::string> all(given);
  all.resize(9);
  return {all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7], all[8]};
}

// The run's parts over in-memory fakes; `output` stands for batch mode's standard output.
class OneJobTest : public ::testing::Test {
 protected:
  OneJobTest() { files_.addFile(0, "BUDGET.TLO", std::string(Budget)); }

  int run(std::initializer_list<std::string> answers) {
    return runOneJob(answersOf(answers), output_, files_, ports_, clock_, reports_);
  }
  std::string file(const std::string& name) const {
    return files_.contents(0, name).value_or("<no file " + name + ">");
  }

  MemoryTerminal output_{80, MemoryTerminal::Input::Lines};
  testing::MemoryFileSystem files_;
  testing::MemoryPrinterPorts ports_{1};
  testing::FakeClock clock_;
  std::vector<std::string> reports_;
};

// What a batch run of the same answers shows between the job screen and the next start screen.
std::string batchScreenOutput(const std::vector<std::string>& lines, std::string_view outline) {
  MemoryTerminal terminal(80, MemoryTerminal::Input::Lines);
  testing::MemoryFileSystem files;
  files.addFile(0, "BUDGET.TLO", std::string(outline));
  testing::MemoryPrinterPorts ports{1};
  testing::FakeClock clock;
  Console console(terminal, files, clock);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, console);
  JobCycle cycle(console, reader, channel);
  for (const std::string& line : lines) terminal.typeLine(line);
  terminal.typeLine("");
  EXPECT_EQ(cycle.run(), 0);
  const std::string& t = terminal.transcript();
  const std::string jobScreen = "Printing budget.TLO to SCRN:\n";
  const size_t from = t.find(jobScreen);
  const size_t to = t.rfind("MORVEL v. 1.2");
  if (from == std::string::npos || to == std::string::npos || to < from) return "<no job>";
  return t.substr(from + jobScreen.size(), to - from - jobScreen.size());
}

// Only what the job prints to SCRN: reaches the output, exactly as the same typed job shows it:
// the column model, the numbering styles and the skipped style question included.
TEST_F(OneJobTest, ScreenOutputIsTheJobsOwn) {
  static const struct {
    std::initializer_list<std::string> answers;
    std::vector<std::string> lines;  // the same job's dialog answers in batch mode
  } kCases[] = {
      {{"budget", "SCRN:"}, {"budget", "SCRN:", "", "", "", "", "", "", ""}},
      {{"budget", "SCRN:", "&H10", "2", "2", "y", "S", "1", "20"},
       {"budget", "SCRN:", "&H10", "2", "2", "y", "S", "1", "20"}},
      {{"budget", "SCRN:", "", "", "", "n", "S", "2"},
       {"budget", "SCRN:", "", "", "", "n", "2", ""}},
      {{"budget", "SCRN:", "-1", "0", "", "Y", "N", "70", "300"},
       {"budget", "SCRN:", "-1", "0", "", "Y", "N", "70", "300"}},
  };
  for (const auto& c : kCases) {
    MemoryTerminal output(80, MemoryTerminal::Input::Lines);
    std::vector<std::string> reports;
    EXPECT_EQ(runOneJob(answersOf(c.answers), output, files_, ports_, clock_, reports), 0);
    EXPECT_EQ(output.transcript(), batchScreenOutput(c.lines, Budget))
        << "case " << &c - kCases;
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(output.finished());
  }
}

TEST_F(OneJobTest, DiskJobShowsNothingAndReadsNoInput) {
  output_.typeLine("never read");
  EXPECT_EQ(run({"budget", "out.txt", "", "", "", "n"}), 0);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        Budget\r\n           Salaries\r\n"
                                       "           Rent\r\n\r\n        Plans\r\n\f"));
  EXPECT_EQ(output_.transcript(), "");
  EXPECT_EQ(output_.pendingEvents(), 1u);
  EXPECT_TRUE(reports_.empty());
}

// There is no second try: a condition the typed dialog recovers from ends the job at once, with
// its report, before anything else is asked or opened.
TEST_F(OneJobTest, EveryConditionEndsTheJob) {
  static const struct {
    std::initializer_list<std::string> answers;
    int status;
    std::string report;
  } kCases[] = {
      {{"missing", "out.txt"}, 1, "File not found in OutlineReader.open"},
      {{"budget", "COM1:" + std::string(65, 'x')}, 1, "Bad file name in PrintChannel.open"},
      {{"budget", "PRN:"}, 1, "Bad file number in PrintChannel.open"},
      {{"budget", "budget.tlo"}, 1, "File already open in PrintChannel.open"},
      {{"budget", "out.txt", "1E6"}, 1, "Overflow in textToInteger"},
      {{"budget", "out.txt", "", "", "", "", "", "", "&H10000"}, 1, "Overflow in textToInteger"},
  };
  for (const auto& c : kCases) {
    MemoryTerminal output(80, MemoryTerminal::Input::Lines);
    std::vector<std::string> reports;
    EXPECT_EQ(runOneJob(answersOf(c.answers), output, files_, ports_, clock_, reports), c.status)
        << c.report;
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
    EXPECT_EQ(output.transcript(), "") << c.report;
    EXPECT_EQ(output.tones().size(), 0u) << c.report;
    EXPECT_EQ(files_.contents(0, "out.txt"), std::nullopt) << c.report;
  }
}

// The start screen is not shown, so a current directory without files does not stop a job of an
// outline on another drive (the typed start screen's listing would raise 53 there).
TEST(OneJob, NeedsNoFilesInTheCurrentDirectory) {
  MemoryTerminal output(80, MemoryTerminal::Input::Lines);
  testing::MemoryFileSystem files;
  files.addFile(1, "BUDGET.TLO", std::string(Budget));
  testing::MemoryPrinterPorts ports{1};
  testing::FakeClock clock;
  std::vector<std::string> reports;
  EXPECT_EQ(runOneJob(answersOf({"a:budget", "a:out.txt"}), output, files, ports, clock, reports),
            0);
  EXPECT_EQ(reports, std::vector<std::string>{});
  ASSERT_TRUE(files.contents(1, "out.txt").has_value());
  EXPECT_EQ(files.contents(1, "out.txt")->substr(0, 19), "\r\n        A: Budget");
}

TEST_F(OneJobTest, TerminationClosesTheTarget) {
  output_.idlePolls(1);
  output_.terminateWith(15);
  EXPECT_EQ(run({"budget", "out.txt"}), 128 + 15);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: Budget\r\n           1: Salaries\r\n"));
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(output_.finished());
}

TEST_F(OneJobTest, BreakBeforeTheDialogIsReported) {
  output_.setBreakPending();
  EXPECT_EQ(run({"budget", "out.txt"}), 0);
  EXPECT_EQ(reports_, std::vector<std::string>{"*Break*"});
  EXPECT_EQ(output_.transcript(), "");
  EXPECT_EQ(files_.contents(0, "out.txt"), std::nullopt);
}

TEST_F(OneJobTest, DiskFullAtTheCloseIsACondition) {
  files_.writeFailsAt = std::make_pair(size_t{0}, cond::DiskFull);
  EXPECT_EQ(run({"budget", "out.txt"}), 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].rfind("Disk full in ", 0), 0u) << reports_[0];
}

}  // namespace
}  // namespace morvel
