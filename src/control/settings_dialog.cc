#include "control/settings_dialog.h"

#include <string>

#include "control/settings_questions.h"

namespace morvel {

void runSettingsDialog(Prompter& prompter, PrintSettings& settings) {
  // A width kept from an earlier pass that is too wide for a line is offered as 0; the answer
  // is taken as typed.
  if (settings.lineWidth >= 256) settings.lineWidth = 0;
  for (const SettingsQuestion& question : SettingsQuestions) {
    if (!question.isAskedWith(settings.numberingAnswer)) continue;
    const std::string value = question.shownValue(settings);
    const std::string answer =
        prompter.ask({question.before, value, question.after, question.option});
    // The empty answer keeps the value shown.
    if (!answer.empty()) question.store(answer, settings);
  }
  settings.chooseLabels();
}

}  // namespace morvel
