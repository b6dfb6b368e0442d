// What a command-line job does through its JobSignals: questions that first look for a
// termination signal, and the warnings of what another format changed.
#pragma once

#include <string>
#include <string_view>

#include "base/prompter.h"
#include "control/command_line.h"
#include "control/command_line_job.h"
#include "control/option_prompter.h"
#include "formats/read_notes.h"

namespace morvel {

/// The options' answers, each question first looking for a termination signal, as the console
/// does before it reads a batch line.
class WatchedPrompter final : public Prompter {
 public:
  WatchedPrompter(const JobAnswers& answers, JobSignals& signals)
      : options_(answers), signals_(signals) {}
  /// Throws TerminationSignal when one has arrived; else the options' answer to `question`.
  std::string ask(const Question& question) override {
    signals_.checkTermination();
    return options_.ask(question);
  }

 private:
  OptionPrompter options_;
  JobSignals& signals_;
};

/// The warning lines of what reading or writing another format changed, named by the outline.
void warnNotes(const ReadNotes& notes, std::string_view outline, JobSignals& signals);

}  // namespace morvel
