#include "control/settings_dialog.h"

#include <string>

#include "base/text_to_integer.h"

namespace morvel {

namespace {

// One question's answer: the empty answer keeps the current value.
void askText(Console& console, std::string& setting) {
  std::string answer = console.askAnswer();
  if (!answer.empty()) setting = std::move(answer);
}

void askNumber(Console& console, int16_t& setting) {
  const std::string answer = console.askAnswer();
  if (!answer.empty()) setting = textToInteger(answer);
}

// "<before> <value as number> <after>" then the prompt; each piece is its own item so the fit
// rule looks at each one separately.
void askNumberQuestion(Console& console, std::string_view before, int16_t& setting,
                       std::string_view after = {}) {
  console.showText(before);
  console.showNumber(setting);
  if (!after.empty()) console.showText(after);
  askNumber(console, setting);
}

void askTextQuestion(Console& console, std::string_view before, std::string& setting,
                     std::string_view after = {}) {
  console.showText(before);
  console.showText(setting);
  if (!after.empty()) console.showText(after);
  askText(console, setting);
}

}  // namespace

void runSettingsDialog(Console& console, PrintSettings& settings) {
  console.showText("", true);

  askTextQuestion(console, "  Print to ", settings.printTarget);
  askNumberQuestion(console, "  Indent", settings.indentPerLevel, "spaces/level ");
  askNumberQuestion(console, "  Line Spacing of", settings.lineSpacing);
  askNumberQuestion(console, "  Lowest level for separation is", settings.separationLevel);
  askTextQuestion(console, "  Numbering (", settings.numberingAnswer, ")");
  if (PrintSettings::isWholeLetter(settings.numberingAnswer, 'Y')) {
    askTextQuestion(console, "  A)lpha, N)um or S)pec (", settings.numberingStyle, ")");
  }
  settings.chooseLabels();

  askNumberQuestion(console, "  Print Left Margin of", settings.leftMargin);

  // A width kept from an earlier pass that is too wide for a line is offered as 0; the answer
  // below is taken as typed.
  if (settings.lineWidth >= 256) settings.lineWidth = 0;
  askNumberQuestion(console, "  Line Width of", settings.lineWidth);
}

}  // namespace morvel
