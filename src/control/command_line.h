// The command line: --help, --version, or one job whose answers are given as options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "control/help_text.h"  // what --help and --version show
#include "control/settings_questions.h"
#include "formats/outline_format.h"

namespace morvel {

/// The answers of one job, each as the entry its argument types (base/entry_rule.h), as a batch
/// line gives it. A missing option is the empty answer, which keeps the value the question shows.
struct JobAnswers {
  std::string outline;  // the file question
  /// One per row of SettingsQuestions, in its order.
  std::array<std::string, SettingsQuestionCount> settings;
  /// --from: the outline's format; without it, its name's extension chooses.
  std::optional<OutlineFormat> from;
  /// --to: the format the headings are written in instead of being printed.
  std::optional<OutlineFormat> to;
};

/// An OUTLINE or TARGET as given: the entry the dialog would take, and the argument's own bytes
/// after the answer split (quotes and outer blanks off), which name a host file as they stand.
struct GivenName {
  std::string entry;
  std::string hostName;
};

/// What the command line asks the program to do.
struct CommandLine {
  enum class Request { Start, Help, Version, Job, UsageError };
  Request request = Request::Start;
  /// Request::Job: the answers of the first job (`job.outline` is the first OUTLINE's entry).
  JobAnswers job;
  /// Request::Job: every OUTLINE, in order (one job each, with the same settings).
  std::vector<GivenName> outlines;
  /// Request::Job: the target's argument after the answer split (empty when -o is not given).
  std::string targetHostName;
  /// Request::UsageError: one line naming the argument at fault (without the program's name).
  std::string usageError;
};

/// Reads the arguments with getopt_long: nothing (the start screen or batch mode), `--help` or
/// `--version` alone, or `[OPTION]... OUTLINE...`. Every answer is checked before anything is
/// opened: one that holds a line end or more than one field (the dialog would ask again), an
/// OUTLINE that is the empty answer (which would end the program), a number that the number rule
/// does not read to its end or that overflows, a numbering other than y or n and a style other
/// than A, N or S (either case) are usage errors naming the option and its value. Reorders `argv`
/// as getopt_long does.
CommandLine parseCommandLine(int argc, char** argv);

}  // namespace morvel
