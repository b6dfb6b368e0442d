#include "control/command_line_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/error_condition.h"
#include "console/console.h"
#include "control/job_cycle.h"
#include "host/signals/signals.h"
#include "support/budget_outline.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/memory_terminal.h"
#include "support/string_sink.h"

namespace morvel {
namespace {

using testing::StringSink;

using testing::Budget;
using testing::diskImage;
using testing::MemoryTerminal;

// The nine answers in dialog order (the file question first); missing ones empty.
JobAnswers answersOf(std::initializer_list<std::string> given) {
  std::vector<std::string> all(given);
  all.resize(1 + SettingsQuestionCount);
  JobAnswers answers{all[0], {}, {}, {}};
  for (size_t i = 0; i < SettingsQuestionCount; ++i) answers.settings[i] = all[1 + i];
  return answers;
}

// Standard output as a string.
// A termination signal at the check after `checks` checks.
struct FakeSignals final : JobSignals {
  void checkTermination() override {
    if (checks-- == 0) throw TerminationSignal{terminateWith};
  }
  void warn(std::string_view line) override { warnings.emplace_back(line); }
  int checks = -1;
  int terminateWith = 15;
  std::vector<std::string> warnings;
};

// Standard input holding `input`; standard output collecting `output`, which fails with
// `failure` (a condition code, or -13 for a reader that has gone) once it holds `room` bytes.
struct FakeStreams final : StandardStreams {
  struct Input final : InputFile {
    explicit Input(FakeStreams& s) : streams(s) {}
    size_t read(char* buffer, size_t size) override {
      const size_t n = std::min(size, streams.input.size() - streams.taken);
      std::copy_n(streams.input.data() + streams.taken, n, buffer);
      streams.taken += n;
      return n;
    }
    FileIdentity identity() const override { return {}; }
    FakeStreams& streams;
  };
  struct Output final : OutputFile {
    explicit Output(FakeStreams& s) : streams(s) {}
    void write(const char* data, size_t size) override {
      if (streams.output.size() + size > streams.room) {
        if (streams.failure < 0) throw TerminationSignal{-streams.failure};
        throw ErrorCondition(static_cast<int16_t>(streams.failure), "OutputFile.write");
      }
      streams.output.append(data, size);
    }
    void close() override { ++streams.closes; }
    FakeStreams& streams;
  };
  std::unique_ptr<InputFile> openInput() override { return std::make_unique<Input>(*this); }
  std::unique_ptr<OutputFile> openOutput() override { return std::make_unique<Output>(*this); }

  std::string input;
  size_t taken = 0;
  std::string output;
  size_t room = SIZE_MAX;
  int failure = 0;
  int closes = 0;
};

// The run's parts over in-memory fakes; `output_` stands for standard output.
class CommandLineJobTest : public ::testing::Test {
 protected:
  CommandLineJobTest() { files_.addFile(0, "BUDGET.TLO", std::string(Budget)); }

  int run(std::initializer_list<std::string> answers) {
    return runCommandLineJob(answersOf(answers), output_, files_, ports_, streams_, signals_,
                             reports_);
  }
  std::string file(const std::string& name) const {
    return files_.contents(0, name).value_or("<no file " + name + ">");
  }

  StringSink output_;
  testing::MemoryFileSystem files_;
  testing::MemoryPrinterPorts ports_{1};
  FakeStreams streams_;
  FakeSignals signals_;
  std::vector<std::string> reports_;
};

// What a batch run of the same answers writes between the job screen and the next start
// screen, as UTF-8 glyphs.
std::string batchScreenOutput(const std::vector<std::string>& lines, std::string_view outline,
                              std::string_view target) {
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
  // The job screen's line (its target may start a line of its own).
  const std::string jobScreen = std::string(target) + "\n";
  const size_t from = t.find(jobScreen, t.find("Printing budget.TLO to "));
  const size_t to = t.rfind("MORVEL v. 1.2");
  if (from == std::string::npos || to == std::string::npos || to < from) return "<no job>";
  std::string glyphs;
  for (char c : t.substr(from + jobScreen.size(), to - from - jobScreen.size())) {
    if (c == '\n') {
      glyphs += c;
    } else {
      appendCp437Glyphs(std::string_view(&c, 1), glyphs);
    }
  }
  return glyphs;
}

// Only what the job prints to SCRN: reaches the output, exactly as the same typed job shows it:
// the column model, the numbering styles and the skipped style question included.
TEST_F(CommandLineJobTest, ScreenOutputIsTheJobsOwn) {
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
    StringSink output;
    std::vector<std::string> reports;
    EXPECT_EQ(runCommandLineJob(answersOf(c.answers), output, files_, ports_, streams_, signals_,
                                reports),
              0);
    EXPECT_EQ(output.text, batchScreenOutput(c.lines, Budget, "SCRN:")) << "case " << &c - kCases;
    EXPECT_TRUE(reports.empty());
    EXPECT_GE(output.flushes, 1);
  }
}

// The job screen's line, which the command line does not show, still moves the cursor of the
// column model (a target of more than one row leaves it further down); control codes in the
// outline act on the same model.
TEST_F(CommandLineJobTest, ScreenOutputKeepsTheColumnModel) {
  std::string outline =
      ".00001 1  \x01\tTab\x1c\x0c"
      "Cleared\x07 bell\x1d\x1d\r\n";
  outline += ".00002 2  " + std::string(200, 'w') + " end\x1d\r\n";
  files_.addFile(0, "BUDGET.TLO", outline);
  static const struct {
    std::string typed;
    std::string shown;
  } kTargets[] = {
      {"SCRN:", "SCRN:"},
      {"  SCRN:  ", "SCRN:"},
      {"SCRN:" + std::string(100, 'x'), "SCRN:" + std::string(100, 'x')},
  };
  for (const auto& target : kTargets) {
    StringSink output;
    std::vector<std::string> reports;
    EXPECT_EQ(runCommandLineJob(answersOf({"budget", target.typed, "", "", "", "n", "0", "0"}),
                                output, files_, ports_, streams_, signals_, reports),
              0);
    EXPECT_NE(output.text.find("Cleared"), std::string::npos) << target.typed;
    EXPECT_EQ(output.text, batchScreenOutput({"budget", target.typed, "", "", "", "n", "0", ""},
                                             outline, target.shown))
        << target.typed;
    EXPECT_EQ(reports, std::vector<std::string>{});
  }
}

TEST_F(CommandLineJobTest, DiskJobShowsNothing) {
  EXPECT_EQ(run({"budget", "out.txt", "", "", "", "n"}), 0);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        Budget\r\n           Salaries\r\n"
                                       "           Rent\r\n\r\n        Plans\r\n\f"));
  EXPECT_EQ(output_.text, "");
  EXPECT_TRUE(reports_.empty());
}

// There is no second try: a condition the typed dialog recovers from ends the job at once, with
// its report, before anything else is asked or opened.
TEST_F(CommandLineJobTest, EveryConditionEndsTheJob) {
  static const struct {
    std::initializer_list<std::string> answers;
    int status;
    std::string report;
  } kCases[] = {
      {{"missing", "out.txt"}, 1, "missing.TLO: File not found in OutlineReader.open"},
      {{"budget", "COM1:" + std::string(65, 'x')},
       1,
       "COM1:" + std::string(65, 'x') + ": Bad file name in PrintChannel.open"},
      {{"budget", "PRN:"}, 1, "PRN:: Bad file number in PrintChannel.open"},
      {{"budget", "budget.tlo"}, 1, "budget.tlo: File already open in PrintChannel.open"},
      {{"budget", "out.txt", "1E6"}, 1, "budget.TLO: Overflow in textToInteger"},
      {{"budget", "out.txt", "", "", "", "", "", "", "&H10000"},
       1,
       "budget.TLO: Overflow in textToInteger"},
  };
  for (const auto& c : kCases) {
    StringSink output;
    std::vector<std::string> reports;
    EXPECT_EQ(runCommandLineJob(answersOf(c.answers), output, files_, ports_, streams_, signals_,
                                reports),
              c.status)
        << c.report;
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
    EXPECT_EQ(output.text, "") << c.report;
    EXPECT_EQ(files_.contents(0, "out.txt"), std::nullopt) << c.report;
  }
}

// The start screen is not shown, so a current directory without files does not stop a job of an
// outline on another drive (the typed start screen's listing would raise 53 there).
TEST(CommandLineJob, NeedsNoFilesInTheCurrentDirectory) {
  StringSink output;
  testing::MemoryFileSystem files;
  files.addFile(1, "BUDGET.TLO", std::string(Budget));
  testing::MemoryPrinterPorts ports{1};
  FakeSignals signals;
  FakeStreams streams;
  std::vector<std::string> reports;
  EXPECT_EQ(runCommandLineJob(answersOf({"a:budget", "a:out.txt"}), output, files, ports, streams,
                              signals, reports),
            0);
  EXPECT_EQ(reports, std::vector<std::string>{});
  ASSERT_TRUE(files.contents(1, "out.txt").has_value());
  EXPECT_EQ(files.contents(1, "out.txt")->substr(0, 19), "\r\n        A: Budget");
}

// The job looks for a signal after every 64th heading and after the last: a termination seen
// there ends it with the headings printed so far and no form feed.
TEST_F(CommandLineJobTest, TerminationClosesTheTarget) {
  signals_.checks = 1 + 8;  // the file question and the eight settings; then the job's look
  EXPECT_EQ(run({"budget", "out.txt"}), 128 + 15);
  EXPECT_EQ(file("out.txt"), diskImage("\r\n        A: Budget\r\n           1: Salaries\r\n"
                                       "           2: Rent\r\n\r\n        B: Plans\r\n"));
  EXPECT_TRUE(reports_.empty());
  EXPECT_GE(output_.flushes, 1);
}

TEST_F(CommandLineJobTest, TerminationBeforeTheFileQuestionOpensNothing) {
  signals_.checks = 0;
  EXPECT_EQ(run({"budget", "out.txt"}), 128 + 15);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(output_.text, "");
  EXPECT_EQ(files_.contents(0, "out.txt"), std::nullopt);
}

// OUTLINE is split as a typed answer is, then the name rules apply and .TLO is supplied.
TEST_F(CommandLineJobTest, TheOutlineIsSplitAsTheFileAnswer) {
  files_.addFile(0, "X,.TLO", std::string(Budget));
  const std::string printed = diskImage(
      "\r\n        A: Budget\r\n           1: Salaries\r\n"
      "           2: Rent\r\n\r\n        B: Plans\r\n\f");
  for (const char* outline :
       {"budget", "\"BUDGET\"", " budget", "  budget.tlo  ", "\"x,.tlo\"", "\"x,\"", "budget."}) {
    std::vector<std::string> reports;
    EXPECT_EQ(run({outline, "out.txt"}), 0) << outline;
    EXPECT_EQ(file("out.txt"), printed) << outline;
    EXPECT_EQ(reports_, std::vector<std::string>{}) << outline;
  }
}

// "-" as OUTLINE is standard input: nothing else is read from it, and no target is refused as
// the outline (there is no file to compare).
TEST_F(CommandLineJobTest, DashAsOutlineReadsStandardInput) {
  streams_.input = std::string(Budget) +
                   "\x1a"
                   "after the mark";
  static const struct {
    const char* target;
    const char* file;  // the target replaces the file its name matches
  } kTargets[] = {{"out.txt", "out.txt"}, {"budget.tlo", "BUDGET.TLO"}};
  for (const auto& [target, name] : kTargets) {
    streams_.taken = 0;
    EXPECT_EQ(run({"-", target, "", "", "", "n"}), 0) << target;
    EXPECT_EQ(file(name), diskImage("\r\n        Budget\r\n           Salaries\r\n"
                                    "           Rent\r\n\r\n        Plans\r\n\f"))
        << target;
    EXPECT_EQ(reports_, std::vector<std::string>{}) << target;
  }
  // "-" names standard input only as the whole answer; "-." is a file.
  EXPECT_EQ(run({"-.", "out.txt"}), 1);
  EXPECT_EQ(reports_.back(), "-.TLO: File not found in OutlineReader.open");
}

// "-o -": standard output receives what the disk file holds up to its end mark; the screen
// shows nothing.
TEST_F(CommandLineJobTest, DashAsTargetWritesStandardOutput) {
  EXPECT_EQ(run({"budget", "-"}), 0);
  EXPECT_EQ(streams_.output,
            "\r\n        A: Budget\r\n           1: Salaries\r\n"
            "           2: Rent\r\n\r\n        B: Plans\r\n\f");
  EXPECT_EQ(streams_.closes, 1);
  EXPECT_EQ(output_.text, "");
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(files_.contents(0, "-"), std::nullopt);
}

// Standard output failing as the target fails as a disk file does (a full device: 61), except a
// reader that has gone, which ends the job as SIGPIPE would, quietly.
TEST_F(CommandLineJobTest, StandardOutputThatFails) {
  streams_.room = 0;
  streams_.failure = cond::DiskFull;
  EXPECT_EQ(run({"budget", "-"}), 1);
  EXPECT_EQ(reports_, std::vector<std::string>{"-: Disk full in PrintChannel.writeText"});
  reports_.clear();
  streams_.failure = -13;
  EXPECT_EQ(run({"budget", "-"}), 128 + 13);
  EXPECT_TRUE(reports_.empty());
}

// Memory that cannot be had is condition 7, reported as every condition is and named by the
// step that met it (never an exception's text); a target opened before is closed properly.
TEST_F(CommandLineJobTest, MemoryThatCannotBeHadIsOutOfMemory) {
  std::string outline;
  for (int n = 0; n < 2000; ++n) outline += ".00001 2  heading " + std::to_string(n) + "\r\n";
  files_.addFile(0, "LONG.TLO", outline);
  const struct {
    const char* name;
    int failingRead;  // the outline's read whose memory cannot be had
    const char* report;
    bool target;
  } cases[] = {
      {"at the outline's first read", 1, "long.TLO: Out of memory in OutlineReader.open", false},
      {"while printing", 40, "long.TLO: Out of memory in printHeadings", true},
  };
  for (const auto& c : cases) {
    files_.addFile(0, "LONG.TLO", outline);
    files_.addFile(0, "OLD.TXT", "kept");
    int reads = 0;
    files_.readSize = [&reads, &c](size_t) -> size_t {
      if (++reads == c.failingRead) throw std::bad_alloc();
      return 512;
    };
    reports_.clear();
    EXPECT_EQ(run({"long", "old.txt", "", "", "", "n"}), 1) << c.name;
    EXPECT_EQ(reports_, std::vector<std::string>{c.report}) << c.name;
    const std::string target = file("OLD.TXT");
    if (!c.target) {
      EXPECT_EQ(target, "kept") << c.name << ": the target was touched";
      continue;
    }
    ASSERT_EQ(target.size() % 128, 0u) << c.name;
    const size_t mark = target.find_last_not_of('\0');
    ASSERT_NE(mark, std::string::npos) << c.name;
    EXPECT_EQ(target[mark], '\x1a') << c.name << ": no end mark";
    EXPECT_GT(mark, 0u) << c.name;
  }
  files_.readSize = nullptr;
}

TEST_F(CommandLineJobTest, DiskFullAtTheCloseIsACondition) {
  files_.writeFailsAt = std::make_pair(size_t{0}, cond::DiskFull);
  EXPECT_EQ(run({"budget", "out.txt"}), 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].rfind("out.txt: Disk full in ", 0), 0u) << reports_[0];
}

// The parsed command line `arguments` (after the program's name).
CommandLine commandLine(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "morvel");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

constexpr std::string_view Plan = ".00001 1  Plan\r\n.00002 2  Step\r\n";

// What the job of `outline` holds in a disk file before its end mark, with the default settings.
std::string printedBody(std::string_view outline) {
  testing::MemoryFileSystem files;
  files.addFile(0, "ONE.TLO", std::string(outline));
  testing::MemoryPrinterPorts ports{1};
  FakeStreams streams;
  FakeSignals signals;
  StringSink screen;
  std::vector<std::string> reports;
  runCommandLineJobs(commandLine({"-o", "-", "one"}), screen, files, ports, streams, signals,
                     reports);
  return streams.output;
}

// Several OUTLINEs are several jobs with the same settings, to one target: a disk file or
// standard output opened once (one end mark, after the last job), a printer one job each, the
// screen one after another.
TEST_F(CommandLineJobTest, SeveralOutlinesToOneTarget) {
  files_.addFile(0, "PLAN.TLO", std::string(Plan));
  const std::string both = printedBody(Budget) + printedBody(Plan);
  std::vector<std::string> reports;
  ASSERT_EQ(runCommandLineJobs(commandLine({"-o", "out.txt", "budget", "plan"}), output_, files_,
                               ports_, streams_, signals_, reports_),
            0);
  EXPECT_EQ(file("out.txt"), diskImage(both));
  ASSERT_EQ(runCommandLineJobs(commandLine({"-o", "-", "budget", "plan"}), output_, files_, ports_,
                               streams_, signals_, reports_),
            0);
  EXPECT_EQ(streams_.output, both);
  EXPECT_EQ(streams_.closes, 1);
  ASSERT_EQ(runCommandLineJobs(commandLine({"-o", "LPT1:", "budget", "plan"}), output_, files_,
                               ports_, streams_, signals_, reports_),
            0);
  EXPECT_EQ(ports_.printer(1)->jobsEnded, 2u);
  EXPECT_EQ(ports_.printer(1)->jobNames, (std::vector<std::string>{"budget.TLO", "plan.TLO"}));
  StringSink one, two;
  runCommandLineJobs(commandLine({"-o", "SCRN:", "plan"}), one, files_, ports_, streams_, signals_,
                     reports_);
  runCommandLineJobs(commandLine({"-o", "SCRN:", "plan", "plan"}), two, files_, ports_, streams_,
                     signals_, reports_);
  EXPECT_EQ(two.text, one.text + one.text);
  EXPECT_EQ(reports_, std::vector<std::string>{});
}

// The first condition ends the run: the jobs before it complete and the target is closed
// properly; no outline of the run is the target, checked before it is replaced.
TEST_F(CommandLineJobTest, TheFirstConditionEndsTheRun) {
  files_.addFile(0, "PLAN.TLO", std::string(Plan));
  EXPECT_EQ(runCommandLineJobs(commandLine({"-o", "out.txt", "budget", "missing", "plan"}), output_,
                               files_, ports_, streams_, signals_, reports_),
            1);
  EXPECT_EQ(file("out.txt"), diskImage(printedBody(Budget)));
  EXPECT_EQ(reports_,
            std::vector<std::string>{"missing.TLO: File not found in OutlineReader.open"});
  reports_.clear();
  EXPECT_EQ(runCommandLineJobs(commandLine({"-o", "plan.tlo", "budget", "plan"}), output_, files_,
                               ports_, streams_, signals_, reports_),
            1);
  EXPECT_EQ(reports_, std::vector<std::string>{"plan.tlo: File already open in PrintChannel.open"});
  EXPECT_EQ(file("PLAN.TLO"), std::string(Plan));
}

// Names the 8 + 3 rules cannot hold, and paths, are host files as they stand; every other name
// keeps the dialog's rules.
TEST_F(CommandLineJobTest, HostNames) {
  files_.addFile(0, "ProjectPlanning.TLO", std::string(Plan));
  files_.addFile(0, "a.b.c", std::string(Plan));
  files_.addFile(testing::MemoryFileSystem::PathDrive, "notes/Plan.TLO", std::string(Plan));
  const std::string printed = diskImage(printedBody(Plan));
  for (const char* outline : {"ProjectPlanning.TLO", "ProjectPlanning", "\"ProjectPlanning\"",
                              "a.b.c", "notes/Plan.TLO"}) {
    ASSERT_EQ(runCommandLineJobs(commandLine({"-o", "out.txt", outline}), output_, files_, ports_,
                                 streams_, signals_, reports_),
              0)
        << outline << ": " << ::testing::PrintToString(reports_);
    EXPECT_EQ(file("out.txt"), printed) << outline;
  }
  static const struct {
    const char* outline;
    const char* report;
  } kMissing[] = {
      {"projectplanning.tlo", "projectplanning.tlo: File not found in OutlineReader.open"},
      {"Project", "Project.TLO: File not found in OutlineReader.open"},
      {"LongerName", "LongerName.TLO: File not found in OutlineReader.open"},
      {"notes/Plan", "notes/Plan: File not found in OutlineReader.open"},
      {"notes/plan.tlo", "notes/plan.tlo: File not found in OutlineReader.open"},
  };
  for (const auto& c : kMissing) {
    reports_.clear();
    EXPECT_EQ(runCommandLineJobs(commandLine({"-o", "out.txt", c.outline}), output_, files_, ports_,
                                 streams_, signals_, reports_),
              1)
        << c.outline;
    EXPECT_EQ(reports_, std::vector<std::string>{c.report});
  }
  reports_.clear();
  for (const char* target : {"agendaoff.txt", "out/plan.txt"}) {
    ASSERT_EQ(runCommandLineJobs(commandLine({"-o", target, "plan.b.c"}), output_, files_, ports_,
                                 streams_, signals_, reports_),
              1);
    reports_.clear();
    ASSERT_EQ(runCommandLineJobs(commandLine({"-o", target, "a.b.c"}), output_, files_, ports_,
                                 streams_, signals_, reports_),
              0)
        << target;
    const int drive = std::string(target).find('/') != std::string::npos
                          ? testing::MemoryFileSystem::PathDrive
                          : 0;
    EXPECT_EQ(files_.contents(drive, target), printed) << target;
  }
  EXPECT_EQ(files_.contents(0, "agendaof.txt"), std::nullopt);
  // The outline is never the target, by a host name either.
  EXPECT_EQ(runCommandLineJobs(commandLine({"-o", "a.b.c", "a.b.c"}), output_, files_, ports_,
                               streams_, signals_, reports_),
            1);
  EXPECT_EQ(reports_, std::vector<std::string>{"a.b.c: File already open in PrintChannel.open"});
}

// An outline whose first block holds a line feed and no carriage return gets one warning that
// names it; it is printed all the same.
TEST_F(CommandLineJobTest, LineFeedWarning) {
  static const struct {
    std::string outline;
    bool warned;
  } kCases[] = {
      {".00001 1  One\n.00002 2  Two\n", true},  {".00001 1  One\r\n.00002 2  Two\r\n", false},
      {".00001 1  One\r.00002 2  Two\n", false}, {".00001 1  One", false},
      {std::string(70000, 'x') + "\r\n", false},
  };
  for (const auto& c : kCases) {
    files_.addFile(0, "LF.TLO", c.outline);
    signals_.warnings.clear();
    EXPECT_EQ(run({"lf", "out.txt"}), 0);
    ASSERT_EQ(signals_.warnings.size(), c.warned ? 1u : 0u) << c.outline.substr(0, 30);
    if (c.warned) {
      EXPECT_EQ(signals_.warnings[0].rfind("morvel: lf.TLO: ", 0), 0u) << signals_.warnings[0];
      EXPECT_NE(signals_.warnings[0].find("unix2dos"), std::string::npos);
      EXPECT_NE(file("out.txt"), "<no file out.txt>");
    }
  }
}

// The screen that can no longer be written is reported as the target's failure.
TEST_F(CommandLineJobTest, ScreenThatFails) {
  struct FailingSink final : TextSink {
    void append(std::string_view) override {}
    void flush() override {}
    void raiseFailure(const char* operation) override {
      throw ErrorCondition(cond::DiskFull, operation);
    }
  };
  FailingSink screen;
  std::vector<std::string> reports;
  EXPECT_EQ(runCommandLineJob(answersOf({"budget", "SCRN:"}), screen, files_, ports_, streams_,
                              signals_, reports),
            1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("SCRN:: Disk full in PrintChannel.", 0), 0u) << reports[0];
}

}  // namespace
}  // namespace morvel
