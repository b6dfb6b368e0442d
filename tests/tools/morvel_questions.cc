// Prints the settings dialog's questions in the order the program asks them, one line each (the
// text before the value), for the end-to-end helpers, which cannot read the program's table. The
// argument, when given, answers the numbering question, as a typed line would: the questions are
// those the program's own dialog asks after that answer (the other questions answered empty).
#include <cstdio>
#include <string>

#include "base/entry_rule.h"
#include "control/command_line.h"
#include "control/option_prompter.h"
#include "control/settings_dialog.h"

namespace {

class Recorder final : public morvel::Prompter {
 public:
  explicit Recorder(const morvel::JobAnswers& answers) : options_(answers) {}
  std::string ask(const morvel::Question& question) override {
    std::printf("%.*s\n", static_cast<int>(question.before.size()), question.before.data());
    return options_.ask(question);
  }

 private:
  morvel::OptionPrompter options_;
};

}  // namespace

int main(int argc, char** argv) {
  morvel::JobAnswers answers;
  if (argc > 1) {
    answers.settings[morvel::settingsQuestionNamed("numbering")] = morvel::entryOf(argv[1]);
  }
  Recorder recorder(answers);
  morvel::PrintSettings settings;
  runSettingsDialog(recorder, settings);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
