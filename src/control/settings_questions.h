// The settings dialog's questions, in the order it asks them: the one list that the dialog, the
// command line's options, its help text and the tests read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/print_settings.h"

namespace morvel {

/// The question before the dialog, which names the outline (empty answer: the program ends).
inline constexpr std::string_view FileQuestion = "  TLO File to Print <CR to end>";

/// The kind of answer a question takes.
enum class AnswerKind { Text, Number };
/// When a question is asked.
enum class AskedWhen { Always, NumberingOn };

/// One question of the settings dialog.
struct SettingsQuestion {
  std::string_view before;  // the text shown before the value
  std::string_view after;   // the text shown after it, often empty
  AnswerKind kind;
  std::string PrintSettings::*text;  // the field of a Text question
  int16_t PrintSettings::*number;    // the field of a Number question
  std::string_view option;           // the command line's long option
  char shortOption;                  // its short option, or 0
  std::string_view argument;         // the option's value in the help text
  std::string_view help;             // what the option does, in the help text
  AskedWhen asked;

  /// The value as the question shows it: the text, or a number's sign position, digits and a
  /// blank (" 66 ").
  std::string shownValue(const PrintSettings& settings) const;
  /// The value a cycle reset gives, as the help text shows it ("LPT1:", "66").
  std::string defaultValue() const;
  /// Stores a non-empty answer; raises Overflow for a number out of range.
  void store(std::string_view answer, PrintSettings& settings) const;
  /// True when the question is asked after the numbering question was answered
  /// `numberingAnswer` (the setting as it then stands): numbering on takes the whole answer
  /// "y" or "Y".
  bool isAskedWith(std::string_view numberingAnswer) const {
    return asked == AskedWhen::Always || PrintSettings::isWholeLetter(numberingAnswer, 'Y');
  }
};

inline constexpr std::array<SettingsQuestion, 8> SettingsQuestions{{
    {"  Print to ", "", AnswerKind::Text, &PrintSettings::printTarget, nullptr, "output", 'o',
     "TARGET", "print to TARGET", AskedWhen::Always},
    {"  Indent", "spaces/level ", AnswerKind::Number, nullptr, &PrintSettings::indentPerLevel,
     "indent", 0, "N", "indent N spaces per level", AskedWhen::Always},
    {"  Line Spacing of", "", AnswerKind::Number, nullptr, &PrintSettings::lineSpacing, "spacing",
     0, "N", "line spacing", AskedWhen::Always},
    {"  Lowest level for separation is", "", AnswerKind::Number, nullptr,
     &PrintSettings::separationLevel, "separation", 0, "N", "lowest level for separation",
     AskedWhen::Always},
    {"  Numbering (", ")", AnswerKind::Text, &PrintSettings::numberingAnswer, nullptr, "numbering",
     0, "y|n", "numbering", AskedWhen::Always},
    {"  A)lpha, N)um or S)pec (", ")", AnswerKind::Text, &PrintSettings::numberingStyle, nullptr,
     "style", 0, "A|N|S", "A)lpha, N)um or S)pec numbering", AskedWhen::NumberingOn},
    {"  Print Left Margin of", "", AnswerKind::Number, nullptr, &PrintSettings::leftMargin,
     "margin", 0, "N", "left margin", AskedWhen::Always},
    {"  Line Width of", "", AnswerKind::Number, nullptr, &PrintSettings::lineWidth, "width", 0, "N",
     "line width", AskedWhen::Always},
}};

/// The number of settings questions.
inline constexpr size_t SettingsQuestionCount = SettingsQuestions.size();

/// The row of the question whose option is `option`, or SettingsQuestionCount.
size_t settingsQuestionNamed(std::string_view option);

}  // namespace morvel
