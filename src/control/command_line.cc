#include "control/command_line.h"

#include <getopt.h>

#include <cstring>

#include "base/entry_rule.h"
#include "base/error_condition.h"
#include "base/text_to_integer.h"
#include "console/answer_split.h"
#include "control/format_options.h"

namespace morvel {

namespace {

// The codes getopt_long returns for the long options; an answer option's code is FirstAnswer
// plus its row in SettingsQuestions, a format option's FirstFormat plus its row in
// FormatOptions (a short option gives its letter).
enum Code : int { Help = 256, Version, FirstFormat, FirstAnswer = FirstFormat + 16 };

struct OptionTable {
  OptionTable() {
    size_t n = 0;
    options[n++] = {"help", no_argument, nullptr, Help};
    options[n++] = {"version", no_argument, nullptr, Version};
    for (size_t i = 0; i < FormatOptions.size(); ++i) {
      options[n++] = {FormatOptions[i].option.data(), required_argument, nullptr,
                      FirstFormat + static_cast<int>(i)};
      shortOptions += FormatOptions[i].shortOption;
      shortOptions += ':';
    }
    for (size_t i = 0; i < SettingsQuestionCount; ++i) {
      options[n++] = {SettingsQuestions[i].option.data(), required_argument, nullptr,
                      FirstAnswer + static_cast<int>(i)};
      if (SettingsQuestions[i].shortOption != 0) {
        shortOptions += SettingsQuestions[i].shortOption;
        shortOptions += ':';
      }
    }
    options[n] = {nullptr, 0, nullptr, 0};
  }
  option options[SettingsQuestionCount + FormatOptions.size() + 3];
  std::string shortOptions = ":hV";  // ":": getopt's own messages off
};

// The row in FormatOptions of a getopt_long code, or FormatOptions.size() for another option.
size_t formatOptionOf(int code) {
  for (size_t row = 0; row < FormatOptions.size(); ++row) {
    if (code == FirstFormat + static_cast<int>(row) || code == FormatOptions[row].shortOption) {
      return row;
    }
  }
  return FormatOptions.size();
}

// The row of the question a getopt_long code answers.
size_t questionOf(int code) {
  if (code >= FirstAnswer) return static_cast<size_t>(code - FirstAnswer);
  size_t row = 0;
  while (row < SettingsQuestionCount && SettingsQuestions[row].shortOption != code) ++row;
  return row;
}

// An argument in a message, in quotes. (The writer of standard error escapes its control
// codes, so the message stays one line and sends nothing but text to the terminal.)
std::string quoted(std::string_view text) {
  // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in "'" + text.
  std::string out = "'";
  out += text;
  out += '\'';
  return out;
}

constexpr std::string_view Hint = "; try 'morvel --help'";

CommandLine usageError(std::string message, std::string_view hint = Hint) {
  CommandLine line;
  line.request = CommandLine::Request::UsageError;
  line.usageError = std::move(message);
  line.usageError += hint;
  return line;
}

// The long options whose names begin with `name`.
std::vector<std::string> matchingOptions(const OptionTable& table, std::string_view name) {
  std::vector<std::string> matches;
  for (const option* o = table.options; o->name != nullptr; ++o) {
    if (std::string_view(o->name).substr(0, name.size()) == name) {
      if (name == o->name) return {o->name};
      matches.push_back(o->name);
    }
  }
  return matches;
}

// The message for an option that getopt_long refused: `element` is a long option as it was given
// (empty for a short one), `shortOption` the letter of a short one.
std::string refusal(const OptionTable& table, std::string_view element, int shortOption,
                    bool missingValue) {
  if (element.substr(0, 2) != "--") {
    const std::string option = std::string("-") + static_cast<char>(shortOption);
    if (missingValue) return "option " + quoted(option) + " needs a value";
    return "unknown option " + quoted(option);
  }
  const std::string_view name = element.substr(2, element.find('=') - 2);
  const std::vector<std::string> matches = matchingOptions(table, name);
  if (missingValue) return "option " + quoted(element) + " needs a value";
  if (matches.size() > 1) {
    std::string message = "option " + quoted(element) + " is ambiguous:";
    for (const std::string& match : matches) message += " --" + match;
    return message;
  }
  if (matches.size() == 1) return "option " + quoted(element) + " takes no value";
  return "unknown option " + quoted(element);
}

// Why `argument` cannot be the answer to a question, or nothing when the dialog takes it at once.
std::optional<std::string> answerFault(std::string_view argument) {
  if (argument.find_first_of("\r\n") != std::string_view::npos) return "holds a line end";
  if (!splitAnswer(entryOf(argument))) {
    return "holds more than one field, which the dialog would ask again for (put a comma in "
           "double quotes)";
  }
  return std::nullopt;
}

// Why the answer `value` (split) of the question in `row` is not one the option takes, or nothing:
// a value checked as a reader of the usage line expects, where the dialog would take anything.
std::optional<std::string> valueFault(size_t row, std::string_view value) {
  if (value.empty()) return std::nullopt;  // the empty answer keeps the value shown
  const SettingsQuestion& question = SettingsQuestions[row];
  if (question.kind == AnswerKind::Number) {
    try {
      if (!wholeNumber(value)) return "is not a number";
    } catch (const ErrorCondition&) {
      return "is out of range (-32768 to 32767)";
    }
    return std::nullopt;
  }
  // The letters each option takes, in either case.
  std::string_view letters;
  if (question.option == "numbering") letters = "yn";
  if (question.option == "style") letters = "ans";
  if (letters.empty()) return std::nullopt;
  const char letter = static_cast<char>(value[0] | 0x20);
  if (value.size() == 1 && letters.find(letter) != std::string_view::npos) return std::nullopt;
  return std::string("is not ") + (letters == "yn" ? "y or n" : "A, N or S");
}

// `argument` after the answer split, byte for byte (the split looks at blanks, quotes and commas
// only, so UTF-8 stays whole): a host name as given.
std::string hostNameOf(std::string_view argument) {
  return splitAnswer(argument).value_or(std::string());
}

// The element that getopt_long has just read (an option, with its value when that was the next
// element).
const char* lastElement(char** argv) {
  if (optarg != nullptr && optind >= 2 && optarg == argv[optind - 1]) return argv[optind - 2];
  return argv[optind - 1];
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  // getopt_long reorders argv; the arguments as given tell which one does not belong.
  const std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
  static const OptionTable table;
  CommandLine line;
  std::optional<CommandLine::Request> alone;  // --help or --version, whichever came first
  std::string aloneElement;
  std::string firstAnswerOption;

  optind = 0;  // a full restart, the permutation included
  opterr = 0;  // the messages are the program's own
  for (;;) {
    optarg = nullptr;
    const int code = getopt_long(argc, argv, table.shortOptions.c_str(), table.options, nullptr);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      // A short option is named by its letter; a long one as it was given.
      const bool longOption = optopt == 0 || optopt >= Help;
      return usageError(refusal(table, longOption ? argv[optind - 1] : "", optopt, code == ':'));
    }
    const char* element = lastElement(argv);
    if (code == Help || code == 'h' || code == Version || code == 'V') {
      // A short option may share its element with others ("-hV", two options as getopt takes
      // it): it is named by itself.
      const std::string named = code == 'h' ? "-h" : code == 'V' ? "-V" : element;
      if (alone && named == aloneElement) continue;  // "--help --help" asks for it once
      if (alone) {
        return usageError("unexpected argument " + quoted(named) + " with " + aloneElement, "");
      }
      alone =
          code == Help || code == 'h' ? CommandLine::Request::Help : CommandLine::Request::Version;
      aloneElement = named;
      continue;
    }
    if (const size_t row = formatOptionOf(code); row < FormatOptions.size()) {
      std::optional<OutlineFormat> format = outlineFormatNamed(optarg);
      // --from reads no .TLO: that is the outline without the option.
      if (!format || (row == FromOption && *format == OutlineFormat::Tlo)) {
        return usageError("the FORMAT " + quoted(optarg) + " of --" +
                          std::string(FormatOptions[row].option) + " is none of " +
                          std::string(FormatOptions[row].formats));
      }
      (row == FromOption ? line.job.from : line.job.to) = format;
      if (firstAnswerOption.empty()) firstAnswerOption = element;
      continue;
    }
    const size_t row = questionOf(code);
    if (firstAnswerOption.empty()) firstAnswerOption = element;
    const std::string option = "--" + std::string(SettingsQuestions[row].option);
    if (std::optional<std::string> fault = answerFault(optarg)) {
      return usageError("the answer " + quoted(optarg) + " of " + option + " " + *fault);
    }
    line.job.settings[row] = entryOf(optarg);
    if (std::optional<std::string> fault =
            valueFault(row, splitAnswer(line.job.settings[row]).value_or(""))) {
      return usageError("the value " + quoted(optarg) + " of " + option + " " + *fault);
    }
    if (SettingsQuestions[row].option == "output") line.targetHostName = hostNameOf(optarg);
  }

  if (alone) {
    for (const std::string& argument : given) {
      if (argument != aloneElement) {
        return usageError("unexpected argument " + quoted(argument) + " with " + aloneElement, "");
      }
    }
    line.request = *alone;
    return line;
  }

  const int operands = argc - optind;
  if (operands == 0) {
    if (!firstAnswerOption.empty()) {
      return usageError("option " + quoted(firstAnswerOption) + " needs an OUTLINE to print");
    }
    return line;  // the start screen, or batch mode
  }
  // Written in another format, the headings are not printed: there are no settings but the
  // target.
  if (line.job.to) {
    for (size_t row = 0; row < SettingsQuestionCount; ++row) {
      if (SettingsQuestions[row].text != &PrintSettings::printTarget &&
          !line.job.settings[row].empty()) {
        return usageError("option --" + std::string(SettingsQuestions[row].option) +
                          " is a print setting, which --to does not use");
      }
    }
  }
  for (int i = optind; i < argc; ++i) {
    const std::string_view outline = argv[i];
    if (std::optional<std::string> fault = answerFault(outline)) {
      return usageError("the OUTLINE " + quoted(outline) + " " + *fault);
    }
    GivenName name{entryOf(outline), hostNameOf(outline)};
    // The empty answer to the file question would end the program without a job.
    if (splitAnswer(name.entry)->empty()) {
      return usageError("the OUTLINE " + quoted(outline) + " names no file");
    }
    line.outlines.push_back(std::move(name));
  }
  line.job.outline = line.outlines.front().entry;
  line.request = CommandLine::Request::Job;
  return line;
}

}  // namespace morvel
