/*
 * Asks until an entry splits into one field, taking the entry from the editor or as a whole line.
 * Both ways look for a pending break and flush before they wait for input, so the prompt is
 * visible by then.
 */
#include "console/answer_reader.h"

#include <optional>

#include "base/entry_rule.h"
#include "console/answer_split.h"

namespace morvel {

AnswerReader::AnswerReader(ScreenModel& screen, Terminal& terminal, Owner& owner)
    : screen_(screen), terminal_(terminal), owner_(owner) {}

std::string AnswerReader::read() {
  for (;;) {
    screen_.showGlyphs("? ");
    const std::string entry = terminal_.readsKeys() ? editEntry() : readLineEntry();
    screen_.lineEnd();
    if (std::optional<std::string> field = splitAnswer(entry)) {
      owner_.flush();
      return *field;
    }
    screen_.showGlyphs("?Redo from start");
    screen_.lineEnd();
  }
}

std::string AnswerReader::readLineEntry() {
  if (terminal_.takeBreak()) owner_.showBreak();
  owner_.flush();
  // No entry from the terminal counts as an empty one, which splitAnswer accepts as an empty
  // field.
  std::string entry = terminal_.readEntry().value_or(std::string());
  // Asked again because a break may have come while the line was being read.
  if (terminal_.takeBreak()) owner_.showBreak();
  // The terminal has read the line by the entry rule; whatever it gives is still an entry.
  cutToEntry(entry);
  screen_.showGlyphs(entry);  // the echo, as the editor would have drawn it
  return entry;
}

std::string AnswerReader::editEntry() {
  editor_.begin();
  // Set before the first flush, as the console's flush passes editing() on to the screen. When
  // showBreak throws, the flag is cleared through stopEditing() instead.
  editing_ = true;
  for (;;) {
    editor_.placeCursor();
    if (terminal_.takeBreak()) owner_.showBreak();
    owner_.flush();
    switch (editor_.press(terminal_.readKey())) {
      case AnswerEditor::Outcome::Accepted:
        editing_ = false;
        return editor_.entry();
      case AnswerEditor::Outcome::Break:
        owner_.showBreak();  // throws
        break;
      case AnswerEditor::Outcome::Refused:
        owner_.errorTone();
        break;
      case AnswerEditor::Outcome::Editing:
        break;
    }
  }
}

}  // namespace morvel
