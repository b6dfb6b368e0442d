#include "control/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "control/option_prompter.h"
#include "control/settings_dialog.h"
#include "host/streams/standard_error.h"

namespace morvel {
namespace {

using Request = CommandLine::Request;

// Parses `arguments` as the arguments after the program's name.
CommandLine parse(std::initializer_list<std::string> arguments) {
  std::vector<std::string> storage = {"morvel"};
  storage.insert(storage.end(), arguments);
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(storage.size()), argv.data());
}

// The nine answers in dialog order (the file question first); missing ones empty.
std::vector<std::string> fields(const JobAnswers& a) {
  std::vector<std::string> all = {a.outline};
  all.insert(all.end(), a.settings.begin(), a.settings.end());
  return all;
}
std::vector<std::string> fields(std::initializer_list<std::string> given) {
  std::vector<std::string> all(given);
  all.resize(9);
  return all;
}

std::string describe(std::initializer_list<std::string> arguments) {
  std::string text = "morvel";
  for (const std::string& argument : arguments) text += " [" + argument + "]";
  return text;
}

TEST(CommandLine, RequestsWithoutAJob) {
  static const struct {
    std::initializer_list<std::string> arguments;
    Request request;
  } kCases[] = {
      {{}, Request::Start},
      {{"--help"}, Request::Help},
      {{"--he"}, Request::Help},
      {{"--version"}, Request::Version},
      {{"--vers"}, Request::Version},
      {{"--help", "--help"}, Request::Help},
      {{"-h"}, Request::Help},
      {{"-V"}, Request::Version},
      {{"-V", "--help"}, Request::UsageError},
      {{"-hV"}, Request::UsageError},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(parse(c.arguments).request, c.request) << describe(c.arguments);
  }
}

// Each answer lands in its own field, taken as given; a missing option is the empty answer.
TEST(CommandLine, AnswersOfOneJob) {
  static const struct {
    std::initializer_list<std::string> arguments;
    std::initializer_list<std::string> answers;
  } kCases[] = {
      {{"plan"}, {"plan"}},
      {{"-o", "plan.txt", "plan"}, {"plan", "plan.txt"}},
      {{"-oSCRN:", "plan"}, {"plan", "SCRN:"}},
      {{"--output", "A:x", "plan"}, {"plan", "A:x"}},
      // Options after the OUTLINE, every question answered.
      {{"plan", "--output=SCRN:", "--indent=&H10", "--spacing=2", "--separation=0", "--numbering=y",
        "--style=S", "--margin=1E2", "--width=300"},
       {"plan", "SCRN:", "&H10", "2", "0", "y", "S", "1E2", "300"}},
      // Unambiguous abbreviations, as getopt_long takes them.
      {{"--out=x", "--num=n", "--sty=N", "--sp=4", "--se=2", "plan"},
       {"plan", "x", "", "4", "2", "n", "N", "", ""}},
      // The answers as typed: blanks, quotes and letter case are the console's to read.
      {{"--indent=  5  ", "--numbering=\"y\"", " Plan "}, {" Plan ", "", "  5  ", "", "", "\"y\""}},
      {{"\"a,b\""}, {"\"a,b\""}},
      {{"--indent=", "plan"}, {"plan", "", ""}},
      {{"--indent=1", "--indent=2", "plan"}, {"plan", "", "2"}},
      {{"--", "-plan"}, {"-plan"}},
      // UTF-8 as a batch line is read: code page 437 characters as their bytes, any other
      // argument byte for byte.
      {{"R\xc3\xa9sum\xc3\xa9", "-o", "\xc3\x84rger.txt"},
       {"R\x82sum\x82",
        "\x8e"
        "rger.txt"}},
      {{"caf\xc3\xa9\xe2\x82\xac"}, {"caf\xc3\xa9\xe2\x82\xac"}},
      {{"caf\xe9"}, {"caf\xe9"}},
      {{"-"}, {"-"}},
  };
  for (const auto& c : kCases) {
    const CommandLine line = parse(c.arguments);
    ASSERT_EQ(line.request, Request::Job) << describe(c.arguments) << ": " << line.usageError;
    EXPECT_EQ(fields(line.job), fields(c.answers)) << describe(c.arguments);
  }
}

// An answer holds at most the 255 bytes of an entry, as a typed or batch answer does.
TEST(CommandLine, AnswersAreCutToAnEntry) {
  const std::string target(300, 'x');
  const CommandLine line = parse({"-o", target, "plan"});
  ASSERT_EQ(line.request, Request::Job) << line.usageError;
  EXPECT_EQ(line.job.settings[0], std::string(255, 'x'));
  // A comma past the cut is not part of the entry.
  const CommandLine cut = parse({"-o", target + ",x", "plan"});
  ASSERT_EQ(cut.request, Request::Job) << cut.usageError;
}

// Every usage error is one line that names the argument at fault.
TEST(CommandLine, UsageErrorsNameTheArgument) {
  static const struct {
    std::initializer_list<std::string> arguments;
    std::string named;
  } kCases[] = {
      {{"--help", "extra"}, "'extra'"},
      {{"extra", "--help"}, "'extra'"},
      {{"--version", "plan"}, "'plan'"},
      {{"--version", "--help"}, "'--help'"},
      {{"--help", "-o", "x"}, "'-o'"},
      // Two options in one element, as getopt takes them.
      {{"-hV"}, "'-V' with -h"},
      {{"-Vh"}, "'-h' with -V"},
      {{"-V", "plan"}, "'plan' with -V"},
      {{"--bogus"}, "'--bogus'"},
      {{"--bogus=1", "plan"}, "'--bogus=1'"},
      {{"-x", "plan"}, "'-x'"},
      {{"-ox", "-q", "plan"}, "'-q'"},
      {{"--s=1", "plan"}, "'--s=1'"},
      {{"--indent"}, "'--indent'"},
      {{"plan", "-o"}, "'-o'"},
      {{"--help=1"}, "'--help=1'"},
      {{"plan", "other", ""}, "''"},
      {{"-o", "x.txt"}, "'-o'"},
      {{"--width=40"}, "'--width=40'"},
      // The file question's empty answer would end the program without a job.
      {{""}, "''"},
      {{"   "}, "'   '"},
      {{"\"\""}, "'\"\"'"},
      // An answer the dialog would ask again for.
      {{"--indent=1,2", "plan"}, "'1,2'"},
      {{"--output=\"a\"b", "plan"}, "'\"a\"b'"},
      {{"a,b"}, "'a,b'"},
      // Control codes are shown escaped (by the writer of standard error), so the message
      // stays one line and sends nothing to the terminal.
      {{"-o", "a\nb", "plan"}, "'a\\nb'"},
      {{"plan\r"}, "'plan\\r'"},
      {{"--\x1b[2J"}, "'--\\x1b[2J'"},
      // Formats: a name of the list, --from none that is read as a .TLO anyway; --to takes no
      // print settings, which it would not use.
      {{"--from=html", "plan"}, "'html'"},
      {{"-f", "tlo", "plan"}, "'tlo'"},
      {{"-t", "Markdown", "plan"}, "'Markdown'"},
      {{"--to="}, "''"},
      {{"-t", "org", "--width=40", "plan"}, "--width"},
      {{"-t", "org"}, "'-t'"},
  };
  for (const auto& c : kCases) {
    const CommandLine line = parse(c.arguments);
    ASSERT_EQ(line.request, Request::UsageError) << describe(c.arguments);
    const std::string shown = escapeForTerminal(line.usageError);
    EXPECT_NE(shown.find(c.named), std::string::npos) << describe(c.arguments) << ": " << shown;
    for (char byte : shown) {
      ASSERT_TRUE(static_cast<unsigned char>(byte) >= 32 && byte != 127)
          << describe(c.arguments) << ": a control code in " << shown;
    }
  }
  EXPECT_NE(parse({"--s=1", "plan"}).usageError.find("ambiguous"), std::string::npos);
  // An option the command line knows is not blamed for the one it does not.
  EXPECT_EQ(parse({"--help", "extra"}).usageError.find("'--help'"), std::string::npos);
}

// The style question is asked only when the numbering answer turns numbering on.
// The dialog asks the options' answers in its own order, the style question only when the
// numbering answer (split as the console splits it) turns numbering on.
TEST(CommandLine, OptionsAnswerTheDialogsQuestions) {
  struct Recorder final : Prompter {
    explicit Recorder(const JobAnswers& answers) : options(answers) {}
    std::string ask(const Question& question) override {
      std::string answer = options.ask(question);
      asked.push_back(std::string(question.name) + "=" + answer);
      return answer;
    }
    OptionPrompter options;
    std::vector<std::string> asked;
  };
  static const struct {
    const char* numbering;
    const char* split;
    bool styleAsked;
  } kCases[] = {
      {"", "", true},       {"y", "y", true},     {"Y", "Y", true},
      {"  y  ", "y", true}, {"\"y\"", "y", true}, {"n", "n", false},
      {"N", "N", false},    {"\"\"", "", true},   {" y", "y", true},
  };
  for (const auto& c : kCases) {
    const CommandLine line = parse({"-o", "T", "--indent=1", "--spacing=2", "--separation=3",
                                    std::string("--numbering=") + c.numbering, "--style=s",
                                    "--margin=4", "--width=5", "plan"});
    ASSERT_EQ(line.request, Request::Job) << c.numbering << ": " << line.usageError;
    Recorder recorder(line.job);
    PrintSettings settings;
    runSettingsDialog(recorder, settings);
    std::vector<std::string> want = {"output=T", "indent=1", "spacing=2", "separation=3",
                                     std::string("numbering=") + c.split};
    if (c.styleAsked) want.push_back("style=s");
    want.push_back("margin=4");
    want.push_back("width=5");
    EXPECT_EQ(recorder.asked, want) << "numbering '" << c.numbering << "'";
  }
}

// --from and --to name formats; without --from the outline's name chooses when the job runs.
TEST(CommandLine, FormatOptions) {
  static const struct {
    std::initializer_list<std::string> arguments;
    std::optional<OutlineFormat> from;
    std::optional<OutlineFormat> to;
  } kCases[] = {
      {{"plan"}, std::nullopt, std::nullopt},
      {{"-f", "markdown", "plan"}, OutlineFormat::Markdown, std::nullopt},
      {{"--from=org", "plan"}, OutlineFormat::Org, std::nullopt},
      {{"--fr=opml", "plan"}, OutlineFormat::Opml, std::nullopt},
      {{"--from", "text", "plan"}, OutlineFormat::Text, std::nullopt},
      {{"-t", "tlo", "notes.md"}, std::nullopt, OutlineFormat::Tlo},
      {{"--to=opml", "-o", "x", "plan"}, std::nullopt, OutlineFormat::Opml},
      {{"-fopml", "-tmarkdown", "plan"}, OutlineFormat::Opml, OutlineFormat::Markdown},
      {{"-t", "text", "-t", "org", "plan"}, std::nullopt, OutlineFormat::Org},
  };
  for (const auto& c : kCases) {
    const CommandLine line = parse(c.arguments);
    ASSERT_EQ(line.request, Request::Job) << describe(c.arguments) << ": " << line.usageError;
    EXPECT_EQ(line.job.from, c.from) << describe(c.arguments);
    EXPECT_EQ(line.job.to, c.to) << describe(c.arguments);
  }
}

TEST(CommandLine, HelpListsTheOptionsAndTheManual) {
  const std::string help(helpText());
  for (const char* word :
       {"-o, --output=TARGET", "--indent=N", "--spacing=N", "--separation=N", "--numbering=y|n",
        "--style=A|N|S", "--margin=N", "--width=N", "-f, --from=FORMAT", "-t, --to=FORMAT",
        "text, markdown, org, opml", "tlo, text, markdown, org, opml", "-h, --help",
        "-V, --version", "man morvel", "Usage: morvel [OPTION]... OUTLINE...\n"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // The usage, the options, then the examples.
  EXPECT_EQ(help.find("Usage: "), 0u);
  EXPECT_LT(help.find("--width=N"), help.find("Examples:"));
  // GNU's form: name and version, copyright, licence, no warranty.
  const std::string version(versionText());
  EXPECT_EQ(version.find("morvel (MORVEL) " MORVEL_VERSION "\n"), 0u) << version;
  for (const char* line : {"\nCopyright (C) ", "\nLicense MIT", "NO WARRANTY"}) {
    EXPECT_NE(version.find(line), std::string::npos) << line;
  }
}

// Several OUTLINEs are several jobs: each one kept in order, as given and split as typed.
TEST(CommandLine, SeveralOutlines) {
  const CommandLine line =
      parse({"-o", " \"sub/out.txt\" ", "plan", "notes/Project Plan.TLO", "\"a,b\"", "-"});
  ASSERT_EQ(line.request, Request::Job) << line.usageError;
  std::vector<std::string> entries, hostNames;
  for (const GivenName& name : line.outlines) {
    entries.push_back(name.entry);
    hostNames.push_back(name.hostName);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"plan", "notes/Project Plan.TLO", "\"a,b\"", "-"}));
  EXPECT_EQ(hostNames, (std::vector<std::string>{"plan", "notes/Project Plan.TLO", "a,b", "-"}));
  EXPECT_EQ(line.job.outline, "plan");
  EXPECT_EQ(line.targetHostName, "sub/out.txt");
  // A host name keeps the argument's own bytes, where the entry is code page 437.
  const CommandLine utf8 = parse({"R\xc3\xa9sum\xc3\xa9s.TLO"});
  ASSERT_EQ(utf8.request, Request::Job);
  EXPECT_EQ(utf8.outlines[0].hostName, "R\xc3\xa9sum\xc3\xa9s.TLO");
  EXPECT_EQ(utf8.outlines[0].entry, "R\x82sum\x82s.TLO");
}

// The values are checked before anything is opened, as a reader of the usage line expects:
// a number the number rule reads to its end (blanks aside) and in range, y or n, A, N or S.
TEST(CommandLine, ValuesAreChecked) {
  static const struct {
    const char* option;
    const char* value;
    bool taken;
  } kCases[] = {
      {"--width", "60", true},        {"--width", " 60 ", true},    {"--width", "\"60\"", true},
      {"--width", "&H10", true},      {"--width", "-5", true},      {"--width", "1E2", true},
      {"--width", "1 2", true},       {"--width", "300", true},     {"--width", "", true},
      {"--width", "32767", true},     {"--width", "-32768", true},  {"--indent", "0.5", true},
      {"--width", "abc", false},      {"--width", "12cm", false},   {"--width", "100000", false},
      {"--width", "1E6", false},      {"--width", "32768", false},  {"--margin", "5%E2", false},
      {"--indent", "&H10000", false}, {"--spacing", "2x", false},   {"--separation", "one", false},
      {"--numbering", "y", true},     {"--numbering", "Y", true},   {"--numbering", "n", true},
      {"--numbering", "N", true},     {"--numbering", " n ", true}, {"--numbering", "", true},
      {"--numbering", "yes", false},  {"--numbering", "x", false},  {"--numbering", "1", false},
      {"--style", "A", true},         {"--style", "a", true},       {"--style", "N", true},
      {"--style", "n", true},         {"--style", "S", true},       {"--style", "s", true},
      {"--style", "Q", false},        {"--style", "AN", false},     {"--style", "alpha", false},
      {"--output", "anything", true},
  };
  for (const auto& c : kCases) {
    const std::string argument = std::string(c.option) + "=" + c.value;
    const CommandLine line = parse({argument, "plan"});
    if (c.taken) {
      EXPECT_EQ(line.request, Request::Job) << argument << ": " << line.usageError;
      continue;
    }
    ASSERT_EQ(line.request, Request::UsageError) << argument;
    // The message names the option and the value.
    EXPECT_NE(line.usageError.find(std::string("'") + c.value + "'"), std::string::npos)
        << line.usageError;
    EXPECT_NE(line.usageError.find(c.option), std::string::npos) << line.usageError;
  }
}

}  // namespace
}  // namespace morvel
