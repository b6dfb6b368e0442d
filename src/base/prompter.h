// Asking one question: what the job cycle and the settings dialog need of whoever answers.
#pragma once

#include <string>
#include <string_view>

namespace morvel {

/// One question as it is shown: the text before the value, the value (a number as its sign
/// position, digits and a blank), and the text after it (often empty). Each piece is its own
/// item under the fit rule.
struct Question {
  std::string_view before;
  std::string_view value;
  std::string_view after;
  /// What the answer sets, as the command line names it ("output", "width"); empty for the
  /// file question.
  std::string_view name;
};

/// Asks questions and gets their answers. Implementations: the console (typed and batch input)
/// and the command line (its options).
class Prompter {
 public:
  virtual ~Prompter() = default;
  /// Shows `question` and returns its answer: the one field of the entry (the answer split), the
  /// empty text keeping the value shown.
  virtual std::string ask(const Question& question) = 0;
};

}  // namespace morvel
