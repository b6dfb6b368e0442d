// The command line's answers to the questions of one job.
#pragma once

#include <string>

#include "base/prompter.h"
#include "control/command_line.h"

namespace morvel {

/// Answers the file question from OUTLINE and each settings question from its option, and shows
/// nothing: the option's entry (the
/// entry rule applied by the command line, as batch input applies it to a line) goes through the
/// answer split exactly as the console's would. A question whose option was not given gets the
/// empty answer.
class OptionPrompter final : public Prompter {
 public:
  explicit OptionPrompter(const JobAnswers& answers) : answers_(answers) {}

  std::string ask(const Question& question) override;

 private:
  const JobAnswers& answers_;
};

}  // namespace morvel
