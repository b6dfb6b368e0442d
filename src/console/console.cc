#include "console/console.h"

#include <algorithm>
#include <cstdlib>

#include "base/error_condition.h"
#include "console/answer_split.h"
#include "console/listing_entry.h"

namespace morvel {

namespace {

constexpr size_t kMaxEntry = 255;
// While the screen is a print target, a poll refreshes the terminal at most this often.
constexpr int64_t kFlushIntervalMicros = 20000;
// A wait for a sounding tone looks for a break this often.
constexpr int64_t kBreakCheckMicros = 10000;

// Ctrl-B, Ctrl-F, Ctrl-J, Ctrl-K, Ctrl-L and the key that types NUL: no character for the entry.
bool isRefusedCharacter(uint8_t code) {
  return code == 0 || code == 2 || code == 6 || code == 10 || code == 11 || code == 12;
}

}  // namespace

Console::Console(Terminal& terminal, FileSystem& files, Clock& clock)
    : terminal_(terminal),
      files_(files),
      clock_(clock),
      width_(terminal.columns()),
      cells_(ScreenRows, std::string(width_, ' ')) {}

int64_t Console::tickMicros(int ticks) {
  return (int64_t{ticks} * 2048 * 1000000 + 1193180 / 2) / 1193180;
}

// --- The screen model ---

void Console::putCell(int row, int column, uint8_t byte) {
  if (row < 1 || row > TextAreaRows) return;  // only the text area is ever drawn
  cells_[row - 1][column - 1] = static_cast<char>(byte);
  terminal_.drawChar(row, column, byte);
  dirty_ = true;
}

void Console::scrollTextArea() {
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + (TextAreaRows - 1), std::string(width_, ' '));
  terminal_.scrollTextArea();
  --anchorRow_;
  dirty_ = true;
}

void Console::advance() {
  dirty_ = true;
  if (column_ < width_) {
    ++column_;
    return;
  }
  nextRow();
}

void Console::nextRow() {
  column_ = 1;
  if (row_ >= TextAreaRows) {
    scrollTextArea();
    row_ = TextAreaRows;
  } else {
    ++row_;
  }
}

// Row 25 is never written: a character shown there goes to a fresh row 24 instead.
void Console::drawGlyph(uint8_t byte) {
  if (row_ > TextAreaRows) {
    scrollTextArea();
    row_ = TextAreaRows;
  }
  putCell(row_, column_, byte);
  advance();
}

void Console::showGlyphs(std::string_view text) {
  for (char c : text) drawGlyph(static_cast<uint8_t>(c));
}

void Console::lineEnd() {
  nextRow();
  terminal_.lineEnd();
  dirty_ = true;
}

void Console::showChar(uint8_t byte) {
  switch (byte) {
    case 13:
    case 10:
      lineEnd();
      return;
    case 9:
      do {
        drawGlyph(' ');
      } while ((column_ - 1) % 8 != 0);
      return;
    case 7:
      beep();
      return;
    case 12:
      clearScreen();
      return;
    case 28:
      advance();
      return;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = width_;
      }
      dirty_ = true;
      return;
    default:
      drawGlyph(byte);
  }
}

void Console::flush() {
  terminal_.placeCursor(row_, column_, editing_);
  terminal_.flush();
  dirty_ = false;
  lastFlush_ = clock_.nowMicros();
}

// --- Showing ---

void Console::clearScreen() {
  for (auto& row : cells_) row.assign(width_, ' ');
  terminal_.clearScreen();
  row_ = 1;
  column_ = 1;
  dirty_ = true;
}

void Console::placeCursor(int16_t row, int16_t column) {
  if (row < 1 || row > ScreenRows || column < 1 || column > width_) {
    throw ErrorCondition(cond::IllegalFunctionCall, "Console.placeCursor");
  }
  row_ = row;
  column_ = column;
  dirty_ = true;
}

void Console::fitItem(size_t length) {
  int used = column_ - 1;
  if (used > 0 && length > static_cast<size_t>(width_ - used)) lineEnd();
}

void Console::showText(std::string_view text, bool withLineEnd) {
  fitItem(text.size());
  for (char c : text) showChar(static_cast<uint8_t>(c));
  if (withLineEnd) {
    lineEnd();
    flush();
  }
}

void Console::showNumber(int16_t value) {
  std::string text = numberText(value) + " ";
  fitItem(text.size());
  for (char c : text) showChar(static_cast<uint8_t>(c));
}

void Console::showLineEnd() { lineEnd(); }

std::string Console::numberText(int16_t value) {
  std::string text = value < 0 ? "-" : " ";
  return text + std::to_string(std::abs(static_cast<int>(value)));
}

int Console::width() const { return width_; }

int Console::columnsUsed() const { return column_ - 1; }

void Console::showBytes(std::string_view bytes) {
  for (char c : bytes) showChar(static_cast<uint8_t>(c));
}

std::vector<std::string> Console::rows() const { return cells_; }

void Console::finish() {
  silence();
  editing_ = false;
  terminal_.finish(rows());
}

// --- The listing ---

void Console::listFiles() {
  std::vector<std::string> names = files_.listFiles(0);
  if (names.empty()) throw ErrorCondition(cond::FileNotFound, "Console.listFiles");
  for (const std::string& name : names) {
    showGlyphs(listingEntry(name));
    if (columnsUsed() + 13 < width_) {
      drawGlyph(' ');
    } else {
      lineEnd();
    }
  }
  if (column_ != 1) lineEnd();
}

// --- Keys, tones and the break ---

std::string Console::pollKey() {
  if (terminal_.takeBreak()) {
    silence();
    return std::string(1, '\x03');
  }
  // Only a screen that is a print target changes between polls; refresh it now and then.
  if (dirty_ && clock_.nowMicros() - lastFlush_ >= kFlushIntervalMicros) flush();
  std::optional<Key> key = terminal_.pollKey();
  if (!key) return std::string();
  if (key->extended) return std::string{'\0', static_cast<char>(key->code)};
  return std::string(1, static_cast<char>(key->code));
}

void Console::waitForTone() {
  for (;;) {
    if (terminal_.takeBreak()) showBreak();
    int64_t now = clock_.nowMicros();
    if (now >= toneEnds_) return;
    if (dirty_) flush();
    clock_.sleepUntil(std::min(toneEnds_, now + kBreakCheckMicros));
  }
}

void Console::startTone(int hertz, int ticks) {
  terminal_.sound(hertz, ticks);
  toneEnds_ = clock_.nowMicros() + tickMicros(ticks);
}

void Console::beep() {
  waitForTone();
  startTone(800, 128);
}

void Console::errorTone() {
  waitForTone();
  startTone(1000, 32);
  waitForTone();
  startTone(500, 32);
}

void Console::silence() {
  toneEnds_ = 0;
  terminal_.silence();
}

void Console::showBreak() {
  editing_ = false;
  silence();
  lineEnd();
  showGlyphs("*Break*");
  flush();
  throw BreakRequested{};
}

// --- Answers ---

std::string Console::askAnswer() {
  for (;;) {
    showGlyphs("? ");
    std::string entry = terminal_.readsKeys() ? editEntry() : readLineEntry();
    lineEnd();
    if (std::optional<std::string> field = splitAnswer(entry)) {
      flush();
      return *field;
    }
    showGlyphs("?Redo from start");
    lineEnd();
  }
}

std::string Console::readLineEntry() {
  if (terminal_.takeBreak()) showBreak();
  flush();
  std::string entry = terminal_.readEntry().value_or(std::string());
  if (terminal_.takeBreak()) showBreak();
  if (entry.size() > kMaxEntry) entry.resize(kMaxEntry);
  showGlyphs(entry);  // the echo, as the editor would have drawn it
  return entry;
}

void Console::entryPosition(size_t index, int& row, int& column) const {
  size_t linear = static_cast<size_t>(anchorColumn_ - 1) + index;
  row = anchorRow_ + static_cast<int>(linear / width_);
  column = static_cast<int>(linear % width_) + 1;
}

// An entry that grows past row 24 scrolls the text area, as shown text does.
void Console::bringIntoView(size_t index) {
  int row;
  int column;
  entryPosition(index, row, column);
  while (row > TextAreaRows) {
    scrollTextArea();
    entryPosition(index, row, column);
  }
}

void Console::drawEntry(size_t from, size_t blanksAfter) {
  int row;
  int column;
  for (size_t i = from; i < entry_.size(); ++i) {
    bringIntoView(i);
    entryPosition(i, row, column);
    putCell(row, column, static_cast<uint8_t>(entry_[i]));
  }
  for (size_t i = entry_.size(); i < entry_.size() + blanksAfter; ++i) {
    entryPosition(i, row, column);
    putCell(row, column, ' ');
  }
}

void Console::blankEntry(size_t from) {
  int row;
  int column;
  for (size_t i = from; i < entry_.size(); ++i) {
    entryPosition(i, row, column);
    putCell(row, column, ' ');
  }
}

void Console::typeCharacter(uint8_t byte) {
  if (insert_ && index_ < entry_.size()) {
    if (entry_.size() >= kMaxEntry) {
      errorTone();
      return;
    }
    entry_.insert(index_, 1, static_cast<char>(byte));
  } else if (index_ == entry_.size()) {
    if (entry_.size() >= kMaxEntry) {
      errorTone();
      return;
    }
    entry_.push_back(static_cast<char>(byte));
  } else {
    entry_[index_] = static_cast<char>(byte);
  }
  // Overwriting redraws one cell; inserting redraws the rest of the entry one place further on.
  size_t drawnEnd = insert_ ? entry_.size() : index_ + 1;
  int row;
  int column;
  for (size_t i = index_; i < drawnEnd; ++i) {
    bringIntoView(i);
    entryPosition(i, row, column);
    putCell(row, column, static_cast<uint8_t>(entry_[i]));
  }
  ++index_;
}

// Blanks up to the next screen column that is a multiple of 8.
void Console::typeTab() {
  int row;
  int column;
  entryPosition(index_, row, column);
  size_t blanks = 0;
  do {
    ++blanks;
    column = column == width_ ? 1 : column + 1;
  } while (column % 8 != 0);
  size_t grown = (insert_ && index_ < entry_.size()) ? entry_.size() + blanks
                                                     : std::max(entry_.size(), index_ + blanks);
  if (grown > entry_.size() && grown >= kMaxEntry) {
    errorTone();
    return;
  }
  for (size_t i = 0; i < blanks; ++i) typeCharacter(' ');
}

std::string Console::editEntry() {
  anchorRow_ = row_;
  anchorColumn_ = column_;
  entry_.clear();
  index_ = 0;
  insert_ = false;
  editing_ = true;
  for (;;) {
    bringIntoView(index_);
    entryPosition(index_, row_, column_);
    if (terminal_.takeBreak()) showBreak();
    flush();
    Key key = terminal_.readKey();
    if (!key.extended) {
      switch (key.code) {
        case 13:
          insert_ = false;
          editing_ = false;
          return entry_;
        case 3:
          showBreak();
        case 8:
          if (index_ > 0) {
            --index_;
            entry_.erase(index_, 1);
            drawEntry(index_, 1);
          }
          break;
        case 9:
          typeTab();
          break;
        case 27:
          insert_ = false;
          blankEntry(0);
          entry_.clear();
          index_ = 0;
          break;
        default:
          if (isRefusedCharacter(key.code)) {
            errorTone();
          } else {
            typeCharacter(key.code);
          }
      }
      continue;
    }
    switch (key.code) {
      case ExtendedKey::Left:
        insert_ = false;
        if (index_ > 0) --index_;
        break;
      case ExtendedKey::Right:
        insert_ = false;
        if (index_ < entry_.size()) ++index_;
        break;
      case ExtendedKey::End:
        insert_ = false;
        index_ = entry_.size();
        break;
      case ExtendedKey::CtrlEnd:
        insert_ = false;
        blankEntry(index_);
        entry_.resize(index_);
        break;
      case ExtendedKey::Delete:
        if (index_ < entry_.size()) {
          entry_.erase(index_, 1);
          drawEntry(index_, 1);
        }
        break;
      case ExtendedKey::Insert:
        insert_ = !insert_;
        break;
      default:
        errorTone();
    }
  }
}

}  // namespace morvel
