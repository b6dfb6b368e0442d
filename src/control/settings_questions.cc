/*
 * Reads and writes the one PrintSettings field that a table row points at, and finds a row by its
 * long option; kind decides which member pointer is followed, as the other is null.
 */
#include "control/settings_questions.h"

#include "base/text_to_integer.h"
#include "console/console.h"

namespace morvel {

std::string SettingsQuestion::shownValue(const PrintSettings& settings) const {
  if (kind == AnswerKind::Text) return settings.*text;
  return Console::numberText(settings.*number) + " ";
}

std::string SettingsQuestion::defaultValue() const {
  const PrintSettings defaults;
  if (kind == AnswerKind::Text) return defaults.*text;
  return std::to_string(defaults.*number);
}

void SettingsQuestion::store(std::string_view answer, PrintSettings& settings) const {
  if (kind == AnswerKind::Text) {
    settings.*text = std::string(answer);
  } else {
    // The conversion runs before the assignment, so an answer that raises leaves the old number.
    settings.*number = textToInteger(answer);
  }
}

size_t settingsQuestionNamed(std::string_view option) {
  size_t row = 0;
  while (row < SettingsQuestionCount && SettingsQuestions[row].option != option) ++row;
  return row;
}

}  // namespace morvel
