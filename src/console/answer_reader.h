// Reading one answer on the console: typed in the answer editor, or one line in batch mode.
#pragma once

#include <string>

#include "base/interfaces/terminal.h"
#include "console/answer_editor.h"
#include "console/screen_model.h"

namespace morvel {

/// Reads an answer at the screen's cursor after "? ": typed key by key in the answer editor when
/// the terminal reads keys, else one line from the terminal, echoed as the editor would draw it.
/// An entry of more than one field is refused with "?Redo from start" and asked for again.
class AnswerReader final {
 public:
  /// What reading needs of the console it reads on.
  class Owner {
   public:
    /// Makes what the model shows visible on the terminal now.
    virtual void flush() = 0;
    /// Shows the break and throws BreakRequested.
    [[noreturn]] virtual void showBreak() = 0;
    /// The error tone, for a refused key.
    virtual void errorTone() = 0;

   protected:
    ~Owner() = default;
  };

  /// A reader drawing on `screen`, reading from `terminal`, both owned by `owner`, which must
  /// outlive the reader.
  AnswerReader(ScreenModel& screen, Terminal& terminal, Owner& owner);
  AnswerReader(const AnswerReader&) = delete;
  AnswerReader& operator=(const AnswerReader&) = delete;

  /// "? ", the entry, a line end, the answer split; again after "?Redo from start" for an entry
  /// of more than one field. A pending break, Ctrl-C or Ctrl-Break goes to `Owner::showBreak`.
  std::string read();
  /// True while an answer is being typed: the cursor is shown.
  bool editing() const { return editing_; }
  /// Typing has ended without an answer (the break, the end of the run).
  void stopEditing() { editing_ = false; }

 private:
  std::string editEntry();
  std::string readLineEntry();

  ScreenModel& screen_;
  Terminal& terminal_;
  Owner& owner_;
  AnswerEditor editor_{screen_};
  bool editing_ = false;  // an answer is being typed: the cursor is shown
};

}  // namespace morvel
