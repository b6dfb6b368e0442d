// The command line against the dialog: random jobs, each given once as options and once as
// batch-mode answers to the dialog, must print the same bytes. MORVEL_RANDOM_JOBS sets how many
// (and MORVEL_RANDOM_SEED the seed) for a longer run than the suite's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/answer_split.h"
#include "console/console.h"
#include "control/command_line.h"
#include "control/command_line_job.h"
#include "control/job_cycle.h"
#include "control/settings_questions.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/memory_terminal.h"
#include "support/seeded_random.h"
#include "support/string_sink.h"

namespace morvel {
namespace {

using testing::StringSink;

// Each line is a dot, five digits, a level from 1 to 3 and the text, ended by CR LF. The first
// entry's text is 63 characters long, so the narrower widths drawn below are shorter than it.
constexpr std::string_view Outline =
    ".00001 1  Budget for the coming year, with every department's share of it\r\n"
    ".00002 2  Salaries\r\n"
    ".00003 3  Engineering, sales, support and the people who keep the lights on\r\n"
    ".00004 3  Bonuses\r\n"
    ".00005 2  Rent\r\n"
    ".00006 1  Plans\r\n"
    ".00007 2  Hire two more printers of outlines\r\n";

// Every outline and target drawn is a file name or SCRN:, so neither standard stream has anything
// to supply here.
struct Streams final : StandardStreams {
  std::unique_ptr<InputFile> openInput() override { return nullptr; }
  std::unique_ptr<OutputFile> openOutput() override { return nullptr; }
};
struct NoSignals final : JobSignals {
  void checkTermination() override {}
};
void addFiles(testing::MemoryFileSystem& files) {
  files.addFile(0, "BUDGET.TLO", std::string(Outline));
  // The cut at 120 bytes falls inside the third line: the first two take 75 and 20 bytes, which
  // leaves 25, so the last entry reads "Engineering, sa". The CR LF added after it ends that line
  // again. The comma in the name is what forces quotes in dressed().
  files.addFile(0, "X,.TLO", std::string(Outline.substr(0, 120)) + "\r\n");
}

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}
  // Const, so a caller can report the generator's state but cannot draw from it and shift the
  // sequence.
  const testing::SeededRandom& random() const { return random_; }
  // N comes from the array itself, so a list of choices can grow without a count to keep in step,
  // though any change to a list changes the jobs a given seed makes.
  template <size_t N>
  std::string pick(const char* const (&choices)[N]) {
    return choices[random_() % N];
  }
  // The remainder runs from 0 to 99, so 25 is true for 0 to 24, 0 is never true and 100 always is.
  bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
  // An answer as a user might type it: padded, quoted, or both (a comma needs the quotes).
  std::string dressed(const std::string& value) {
    // A comma settles the matter before chance() is called, so such a value uses one draw fewer.
    // The value x, with two blanks before it and one after becomes two blanks, "x," in its quotes,
    // and one blank.
    const bool quote = value.find(',') != std::string::npos || chance(25);
    std::string text = chance(30) ? std::string(1 + random_() % 3, ' ') : "";
    text += quote ? "\"" + value + "\"" : value;
    if (chance(30)) text += std::string(1 + random_() % 3, ' ');
    return text;
  }

 private:
  testing::SeededRandom random_;
};

// Both vectors run parallel to SettingsQuestions: index i is the same question in all three. An
// answer not given is stored as the empty string, which asDialog() types as an empty line and
// argumentsOf() leaves out altogether.
struct Job {
  std::string outline;
  std::vector<std::string> options;  // the value of each question's option; missing: none
  std::vector<bool> given;
};

Job randomJob(Generator& g) {
  static const char* const Outlines[] = {"budget",     "BUDGET",  "budget.tlo",
                                         "Budget.TLO", "budget.", "budget.txt",
                                         "x,",         "x,.tlo",  "X,.TLO"};
  static const char* const Targets[] = {"out.txt", "OUT.TXT", "out", "SCRN:", "scrn:"};
  static const char* const Indents[] = {"0", "1", "3", "6", "&H2", "-0"};
  static const char* const Spacings[] = {"0", "1", "2", "3"};
  static const char* const Separations[] = {"0", "1", "2", "4"};
  // Only the values the options take: any other is a usage error (CommandLine.ValuesAreChecked).
  static const char* const Numberings[] = {"y", "Y", "n", "N"};
  static const char* const Styles[] = {"A", "a", "N", "n", "S", "s"};
  static const char* const Margins[] = {"0", "1", "8", "12"};
  static const char* const Widths[] = {"0", "1", "20", "40", "66", "79", "80", "200", "256", "300"};
  Job job;
  job.outline = g.dressed(g.pick(Outlines));
  // A value is drawn for each question even when it is then not given; whether it is given is
  // decided afterwards.
  for (const SettingsQuestion& question : SettingsQuestions) {
    std::string value;
    if (question.option == "output") value = g.pick(Targets);
    if (question.option == "indent") value = g.pick(Indents);
    if (question.option == "spacing") value = g.pick(Spacings);
    if (question.option == "separation") value = g.pick(Separations);
    if (question.option == "numbering") value = g.pick(Numberings);
    if (question.option == "style") value = g.pick(Styles);
    if (question.option == "margin") value = g.pick(Margins);
    if (question.option == "width") value = g.pick(Widths);
    // The target is always given, so that the job never tries a printer.
    const bool given = question.option == "output" || g.chance(60);
    job.options.push_back(given ? g.dressed(value) : "");
    job.given.push_back(given);
  }
  return job;
}

// The job as options: `-o VALUE` or `--name=VALUE`, OUTLINE first or last.
std::vector<std::string> argumentsOf(const Job& job, Generator& g) {
  std::vector<std::string> arguments;
  const bool outlineFirst = g.chance(50);
  if (outlineFirst) arguments.push_back("--");  // a padded OUTLINE could look like an option
  if (outlineFirst) arguments.push_back(job.outline);
  std::vector<std::string> options;
  for (size_t i = 0; i < SettingsQuestionCount; ++i) {
    if (!job.given[i]) continue;
    // A question without a short option has 0 here and goes straight to the long form, without a
    // draw.
    if (SettingsQuestions[i].shortOption != 0 && g.chance(50)) {
      // The value is an element of its own, so its blanks and quotes reach the parser untouched,
      // as they do after the equals sign in the long form.
      options.push_back(std::string("-") + SettingsQuestions[i].shortOption);
      options.push_back(job.options[i]);
    } else {
      options.push_back("--" + std::string(SettingsQuestions[i].option) + "=" + job.options[i]);
    }
  }
  if (outlineFirst) {
    // After "--" everything is an operand: give the options before it.
    options.insert(options.end(), arguments.begin(), arguments.end());
    return options;
  }
  options.push_back("--");
  options.push_back(job.outline);
  return options;
}

// Taken by value because argv needs writable characters. The program's name goes in before any
// pointer is taken, since a later insert could move the strings. They are destroyed on return, so
// the CommandLine must own whatever it keeps.
CommandLine parse(std::vector<std::string> storage) {
  storage.insert(storage.begin(), "morvel");
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(storage.size()), argv.data());
}

struct Outcome {
  // Stays -1 when the arguments are refused and no job runs, so the test's check for 0 fails and
  // prints the usage error from the reports.
  int status = -1;
  std::string screen;                                      // what the job showed on SCRN:
  std::vector<std::pair<std::string, std::string>> files;  // every file afterwards
  std::vector<std::string> reports;
};

// The lists are compared as vectors, so the names and their order must match as well as the
// contents.
std::vector<std::pair<std::string, std::string>> filesOf(const testing::MemoryFileSystem& files) {
  std::vector<std::pair<std::string, std::string>> all;
  for (const std::string& name : files.names(0)) all.emplace_back(name, *files.contents(0, name));
  return all;
}

Outcome asOptions(const Job& job, Generator& g) {
  Outcome outcome;
  const CommandLine line = parse(argumentsOf(job, g));
  if (line.request != CommandLine::Request::Job) {
    outcome.reports.push_back("usage: " + line.usageError);
    return outcome;
  }
  // Each run gets a file system of its own, so a target written by one side is never already there
  // for the other.
  testing::MemoryFileSystem files;
  addFiles(files);
  testing::MemoryPrinterPorts ports{1};
  Streams streams;
  NoSignals signals;
  StringSink screen;
  outcome.status =
      runCommandLineJobs(line, screen, files, ports, streams, signals, outcome.reports);
  outcome.screen = screen.text;
  outcome.files = filesOf(files);
  return outcome;
}

// All the answers are queued before the cycle runs, so they must stand in exactly the order the
// dialog asks: the outline, each question asked, then the empty line.
Outcome asDialog(const Job& job) {
  Outcome outcome;
  testing::MemoryTerminal terminal(80, testing::MemoryTerminal::Input::Lines);
  testing::MemoryFileSystem files;
  addFiles(files);
  testing::MemoryPrinterPorts ports{1};
  testing::FakeClock clock;
  Console console(terminal, files, clock);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, console);
  JobCycle cycle(console, reader, channel);
  terminal.typeLine(job.outline);
  // Starts as the default answer, because an empty numbering answer leaves the default in force
  // and that decides whether the style question comes.
  std::string numbering = PrintSettings{}.numberingAnswer;
  std::string target;
  for (size_t i = 0; i < SettingsQuestionCount; ++i) {
    // An answer typed for a question that is not asked would be read by the next one: with
    // numbering n, the style's answer would land in the margin and every later one would be off by
    // one.
    if (!SettingsQuestions[i].isAskedWith(numbering)) continue;
    terminal.typeLine(job.options[i]);
    // The dialog decides on the answer without its padding and quotes, so a quoted n between
    // blanks has to count as n here too.
    const std::string answer = splitAnswer(job.options[i]).value_or("");
    if (SettingsQuestions[i].option == "numbering" && !answer.empty()) numbering = answer;
    if (SettingsQuestions[i].option == "output") target = answer;
  }
  terminal.typeLine("");  // the end of the run
  outcome.status = cycle.run();
  outcome.files = filesOf(files);
  // What the job showed: from the end of its job screen's line to the next start screen.
  const std::string& t = terminal.transcript();
  // The search starts at "Printing " so that the target's name echoed when it was typed is not
  // taken for the job screen's. If either text is missing, the result is npos and the screen stays
  // empty.
  const size_t from = t.find(target + "\n", t.find("Printing "));
  // Searched from the end, since a start screen shown before the job would lie ahead of its
  // output.
  const size_t to = t.rfind("MORVEL v. 1.2");
  if (from != std::string::npos && to != std::string::npos && to > from) {
    // Skips the target and its newline: with SCRN: found at 100 and the start screen at 160, the
    // text begins at 106 and is 54 bytes long.
    for (char c : t.substr(from + target.size() + 1, to - from - target.size() - 1)) {
      if (c == '\n') {
        outcome.screen += c;
      } else {
        // Converted byte by byte to glyphs, with newlines kept as they are, so that the text can
        // be compared directly with what the sink collected.
        appendCp437Glyphs(std::string_view(&c, 1), outcome.screen);
      }
    }
  }
  return outcome;
}

// The brackets make leading and trailing blanks visible in a failure message.
std::string describe(const Job& job) {
  std::string text = "OUTLINE [" + job.outline + "]";
  for (size_t i = 0; i < SettingsQuestionCount; ++i) {
    if (job.given[i])
      text += " --" + std::string(SettingsQuestions[i].option) + "=[" + job.options[i] + "]";
  }
  return text;
}

// Only an unset variable gives the default; one that holds no number is read by atoi as 0.
int fromEnvironment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : otherwise;
}

TEST(CommandLineRandom, OptionsPrintWhatTheDialogPrints) {
  const int jobs = fromEnvironment("MORVEL_RANDOM_JOBS", 300);
  const unsigned seed = static_cast<unsigned>(fromEnvironment("MORVEL_RANDOM_SEED", 20));
  Generator g(seed);
  TRACE_SEED(g.random());
  int screenJobs = 0;
  int differing = 0;
  for (int n = 0; n < jobs; ++n) {
    // randomJob() and then asOptions() draw from the same generator, while asDialog() draws
    // nothing. Job n therefore depends on the seed and all the jobs before it, but not on how many
    // follow: a longer run with the same seed repeats the shorter one first.
    const Job job = randomJob(g);
    const Outcome options = asOptions(job, g);
    const Outcome dialog = asDialog(job);
    EXPECT_EQ(options.status, 0) << describe(job) << ": "
                                 << ::testing::PrintToString(options.reports);
    EXPECT_EQ(dialog.status, 0) << describe(job);
    // Status and reports are left out, so the count of differing jobs covers only files and
    // screen.
    const bool same = options.files == dialog.files && options.screen == dialog.screen;
    EXPECT_TRUE(same) << describe(job) << "\noptions screen:\n"
                      << options.screen << "\ndialog screen:\n"
                      << dialog.screen;
    differing += same ? 0 : 1;
    screenJobs += options.screen.empty() ? 0 : 1;
  }
  // Both kinds of target were tried.
  EXPECT_GT(screenJobs, 0);
  // Two of the five targets are SCRN:, so about 120 of 300 jobs print there. A run of one job
  // cannot pass, as no count is both above 0 and below 1.
  EXPECT_LT(screenJobs, jobs);
  std::printf("%d random jobs (seed %u, %d to SCRN:), %d differing\n", jobs, seed, screenJobs,
              differing);
}

}  // namespace
}  // namespace morvel
