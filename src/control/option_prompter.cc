#include "control/option_prompter.h"

#include <optional>

#include "console/answer_split.h"
#include "control/settings_questions.h"

namespace morvel {

std::string OptionPrompter::ask(const Question& question) {
  // The file question has no name.
  if (question.name.empty()) return splitAnswer(answers_.outline).value_or(std::string());
  const size_t row = settingsQuestionNamed(question.name);
  if (row == SettingsQuestionCount) return std::string();
  // The command line has refused an option of more than one field; nothing is asked again.
  return splitAnswer(answers_.settings[row]).value_or(std::string());
}

}  // namespace morvel
