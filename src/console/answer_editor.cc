/*
 * Keeps one typed entry as text and redraws the changed cells of the screen model as keys alter
 * it. No cell position is stored: each is worked out from the anchor, the place where the entry
 * began, so a scroll only has to move the anchor row. `begin` must run first, since it takes the
 * anchor from the screen's cursor. Each key then goes through `press`, which edits text and cells,
 * and `placeCursor` puts the screen's cursor where the next character would go.
 */
#include "console/answer_editor.h"

#include <algorithm>

#include "base/format_facts.h"

namespace morvel {

namespace {

// Ctrl-B, Ctrl-F, Ctrl-J, Ctrl-K, Ctrl-L and the key that types NUL: no character for the entry.
bool isRefusedCharacter(uint8_t code) {
  return code == 0 || code == 2 || code == 6 || code == 10 || code == 11 || code == 12;
}

}  // namespace

void AnswerEditor::begin() {
  anchorRow_ = screen_.row();
  anchorColumn_ = screen_.column();
  entry_.clear();
  index_ = 0;
  insert_ = false;
}

void AnswerEditor::position(size_t index, int& row, int& column) const {
  // Counts cells from column 1 of the anchor row. With the anchor in column 79 of an 80-column
  // screen, index 3 gives 81, which is one row down, column 2.
  const size_t linear = static_cast<size_t>(anchorColumn_ - 1) + index;
  row = anchorRow_ + static_cast<int>(linear / screen_.width());
  column = static_cast<int>(linear % screen_.width()) + 1;
}

void AnswerEditor::bringIntoView(size_t index) {
  int row;
  int column;
  position(index, row, column);
  // Each scroll moves the cells already drawn up one row, so the anchor must follow or later
  // positions would be a row too low.
  while (row > TextAreaRows) {
    screen_.scrollTextArea();
    --anchorRow_;
    position(index, row, column);
  }
}

void AnswerEditor::placeCursor() {
  // The cursor may stand one place past the last character, which `draw` never brought into view.
  // An entry that fills row 24 leaves it in row 25, so the scroll happens here.
  bringIntoView(index_);
  int row;
  int column;
  position(index_, row, column);
  screen_.moveTo(row, column);
}

// Draws entry_[from, to), scrolling where it grows past row 24.
void AnswerEditor::draw(size_t from, size_t to) {
  int row;
  int column;
  for (size_t i = from; i < to; ++i) {
    bringIntoView(i);
    position(i, row, column);
    screen_.putCell(row, column, static_cast<uint8_t>(entry_[i]));
  }
}

// Blanks the cells of entry indexes [from, to).
void AnswerEditor::blank(size_t from, size_t to) {
  int row;
  int column;
  for (size_t i = from; i < to; ++i) {
    position(i, row, column);
    screen_.putCell(row, column, ' ');
  }
}

bool AnswerEditor::typeCharacter(uint8_t byte) {
  if (insert_ && index_ < entry_.size()) {
    // The limit applies only where the entry grows; overwriting inside a full entry of 255 bytes
    // still works.
    if (entry_.size() >= MaxLineBytes) return false;
    entry_.insert(index_, 1, static_cast<char>(byte));
  } else if (index_ == entry_.size()) {
    if (entry_.size() >= MaxLineBytes) return false;
    entry_.push_back(static_cast<char>(byte));
  } else {
    entry_[index_] = static_cast<char>(byte);
  }
  // Overwriting redraws one cell; inserting redraws the rest of the entry one place further on.
  draw(index_, insert_ ? entry_.size() : index_ + 1);
  ++index_;
  return true;
}

// Blanks up to the next screen column that is a multiple of 8, all of them or none.
bool AnswerEditor::typeTab() {
  int row;
  int column;
  position(index_, row, column);
  size_t blanks = 0;
  // The cursor moves at least once, so a tab from column 1 gives 7 blanks, to column 8, and one
  // from column 8 gives 8, to column 16.
  do {
    ++blanks;
    column = column == screen_.width() ? 1 : column + 1;
  } while (column % 8 != 0);
  const size_t grown = (insert_ && index_ < entry_.size())
                           ? entry_.size() + blanks
                           : std::max(entry_.size(), index_ + blanks);
  // Checked before the first blank is typed, because the loop ignores the result of
  // `typeCharacter`. A tab may grow the entry to 254 bytes at most, but one that only overwrites
  // passes at any length.
  if (grown > entry_.size() && grown >= MaxLineBytes) return false;
  for (size_t i = 0; i < blanks; ++i) typeCharacter(' ');
  return true;
}

AnswerEditor::Outcome AnswerEditor::press(Key key) {
  return key.extended ? pressExtended(key.code) : pressCharacter(key.code);
}

AnswerEditor::Outcome AnswerEditor::pressCharacter(uint8_t code) {
  switch (code) {
    case 13:
      insert_ = false;
      return Outcome::Accepted;
    case 3:
      return Outcome::Break;
    case 8:
      if (index_ > 0) {
        --index_;
        entry_.erase(index_, 1);
        draw(index_, entry_.size());
        // The text is already one shorter, so its size is now the index of the cell that the last
        // character left behind.
        blank(entry_.size(), entry_.size() + 1);
      }
      return Outcome::Editing;
    case 9:
      return typeTab() ? Outcome::Editing : Outcome::Refused;
    case 27:
      insert_ = false;
      blank(0, entry_.size());
      entry_.clear();
      index_ = 0;
      return Outcome::Editing;
    default:
      if (isRefusedCharacter(code) || !typeCharacter(code)) return Outcome::Refused;
      return Outcome::Editing;
  }
}

AnswerEditor::Outcome AnswerEditor::pressExtended(uint8_t code) {
  switch (code) {
    case ExtendedKey::Left:
      insert_ = false;
      if (index_ > 0) --index_;
      return Outcome::Editing;
    case ExtendedKey::Right:
      insert_ = false;
      if (index_ < entry_.size()) ++index_;
      return Outcome::Editing;
    case ExtendedKey::End:
      insert_ = false;
      index_ = entry_.size();
      return Outcome::Editing;
    case ExtendedKey::CtrlEnd:
      insert_ = false;
      // Blanked before the entry is cut, while its size still tells how far the old text reaches.
      blank(index_, entry_.size());
      entry_.resize(index_);
      return Outcome::Editing;
    case ExtendedKey::Delete:
      if (index_ < entry_.size()) {
        entry_.erase(index_, 1);
        draw(index_, entry_.size());
        blank(entry_.size(), entry_.size() + 1);
      }
      return Outcome::Editing;
    case ExtendedKey::Insert:
      insert_ = !insert_;
      return Outcome::Editing;
    default:
      return Outcome::Refused;
  }
}

}  // namespace morvel
