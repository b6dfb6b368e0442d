// The editor of a typed answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/key.h"
#include "console/screen_model.h"

namespace morvel {

/// One entry typed key by key from the cursor onward, drawn on the screen model as it changes:
/// overwriting or (after Ins) inserting characters, the arrows, End, Del, Backspace, Tab, Esc
/// (blank the entry) and Ctrl-End (erase to the end), at most 255 bytes. An entry that grows
/// past row 24 scrolls the text area, as shown text does.
class AnswerEditor final {
 public:
  explicit AnswerEditor(ScreenModel& screen) : screen_(screen) {}
  AnswerEditor(const AnswerEditor&) = delete;
  AnswerEditor& operator=(const AnswerEditor&) = delete;

  /// What a key did.
  enum class Outcome {
    Editing,   // the entry or the cursor changed, or nothing did
    Accepted,  // Enter: the entry is complete
    Break,     // Ctrl-C
    Refused,   // a key the editor does not take, or one character too many: the error tone
  };

  /// Starts an empty entry at the screen's cursor, in overwrite mode.
  void begin();
  /// Brings the entry's cursor into view and moves the screen's cursor there.
  void placeCursor();
  /// Applies `key` to the entry.
  Outcome press(Key key);
  /// The entry as typed so far.
  const std::string& entry() const { return entry_; }

 private:
  Outcome pressCharacter(uint8_t code);
  Outcome pressExtended(uint8_t code);
  void position(size_t index, int& row, int& column) const;
  void bringIntoView(size_t index);
  void draw(size_t from, size_t to);
  void blank(size_t from, size_t to);
  bool typeCharacter(uint8_t byte);
  bool typeTab();

  ScreenModel& screen_;
  // Where the entry began; the row moves up as the text area scrolls under it.
  int anchorRow_ = 1;
  int anchorColumn_ = 1;
  std::string entry_;
  size_t index_ = 0;  // the cursor, an index into entry_
  bool insert_ = false;
};

}  // namespace morvel
