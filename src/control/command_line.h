// The command line: --help, --version, or one job whose answers are given as options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvel {

/// The answers of one job, each as it would be typed at its question. A missing option is the
/// empty answer, which keeps the value the question shows.
struct JobAnswers {
  std::string outline;  // the file question
  std::string target;
  std::string indent;
  std::string spacing;
  std::string separation;
  std::string numbering;
  std::string style;
  std::string margin;
  std::string width;

  /// The entries the dialog reads, in the order it asks its questions: the style question only
  /// when the numbering answer turns numbering on.
  std::vector<std::string> dialogEntries() const;
};

/// What the command line asks the program to do.
struct CommandLine {
  enum class Request { Start, Help, Version, Job, UsageError };
  Request request = Request::Start;
  /// Request::Job: the answers.
  JobAnswers job;
  /// Request::UsageError: one line naming the argument at fault (without the program's name).
  std::string usageError;
};

/// Reads the arguments with getopt_long: nothing (the start screen or batch mode), `--help` or
/// `--version` alone, or `[OPTION]... OUTLINE`. Every answer is checked as the dialog would take
/// it: one that holds a line end or more than one field (the dialog would ask again), and an
/// OUTLINE that is the empty answer (which would end the program), are usage errors. Reorders
/// `argv` as getopt_long does.
CommandLine parseCommandLine(int argc, char** argv);

/// The text of --help: the usage, the options, and where the full manual is.
std::string_view helpText();
/// The text of --version.
std::string_view versionText();

}  // namespace morvel
