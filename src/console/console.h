// The program's whole contact with the user: screen, keyboard, tones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/file_system.h"
#include "host/terminal.h"
#include "output/screen_writer.h"

namespace morvel {

/// Thrown once the break has been shown (a line end and "*Break*"); the job cycle then runs the
/// end sequence.
struct BreakRequested {};

/// The console over a terminal: a 25-row model (rows 1 to 24 scroll, row 25 is never written),
/// the fit rule, the answer editor, the listing, the key poll and the tones.
class Console final : public ScreenWriter {
 public:
  /// A console of `terminal.columns()` columns, blank, cursor at row 1, column 1, no tone.
  Console(Terminal& terminal, FileSystem& files, Clock& clock);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// Blanks all 25 rows; cursor to row 1, column 1.
  void clearScreen();
  /// Raises 5 for a row outside 1..25 or a column outside 1..W; the cursor then stays.
  void placeCursor(int16_t row, int16_t column);
  /// The fit rule, the text, and a line end when `withLineEnd` is set.
  void showText(std::string_view text, bool withLineEnd = false);
  /// The fit rule for the number text plus one blank, then both.
  void showNumber(int16_t value);
  /// A sign position (blank or "-") and the digits: " 3", "-5".
  static std::string numberText(int16_t value);
  /// "? ", the answer editor (or one batch line), a line end, the split; "?Redo from start" and
  /// again for an entry of more than one field. Throws BreakRequested on Ctrl-C / Ctrl-Break.
  std::string askAnswer();
  /// The next waiting key as 0, 1 or 2 bytes (code 3 for a pending break); never waits.
  std::string pollKey();
  /// The 800 Hz beep (waits for a tone still sounding; a pending break shows the break instead).
  void beep();
  /// The 1000 Hz + 500 Hz error tone.
  void errorTone();
  /// Cuts off a sounding tone (cycle reset, end of the program).
  void silence();
  /// The files of the current directory as 12-character entries; raises 53 when there is none.
  void listFiles();

  // ScreenWriter, for the print channel's SCRN: target.
  int width() const override;
  int columnsUsed() const override;
  void showBytes(std::string_view bytes) override;
  void showLineEnd() override;

  /// The model's rows 1 to 25 as text (code page 437 bytes), for leaving the last screen visible.
  std::vector<std::string> rows() const;
  /// The model's cursor (row 1..25, column 1..W).
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  /// The end of the run: silences the tone and hands the last screen to the terminal, which is
  /// restored. The console draws nothing afterwards.
  void finish();

  /// Length of a tone of `ticks` timer ticks (2048/1193180 s each), in microseconds.
  static int64_t tickMicros(int ticks);

 private:
  Terminal& terminal_;
  FileSystem& files_;
  Clock& clock_;
  int width_;
  int row_ = 1;
  int column_ = 1;
  std::vector<std::string> cells_;  // 25 rows of width_ bytes
  int64_t toneEnds_ = 0;             // clock time at which the sounding tone stops

  // The answer being typed: where it began (the row moves up as the text area scrolls), the
  // entry, the cursor index into it and the insert flag.
  int anchorRow_ = 1;
  int anchorColumn_ = 1;
  std::string entry_;
  size_t index_ = 0;
  bool insert_ = false;
  bool editing_ = false;

  bool dirty_ = false;       // the model changed since the terminal was last flushed
  int64_t lastFlush_ = 0;

  void showChar(uint8_t byte);
  void drawGlyph(uint8_t byte);
  void showGlyphs(std::string_view text);
  void advance();
  // Cursor to column 1 of the next row, scrolling the text area from row 24.
  void nextRow();
  void lineEnd();
  void scrollTextArea();
  void fitItem(size_t length);
  void putCell(int row, int column, uint8_t byte);
  void flush();
  void waitForTone();
  void startTone(int hertz, int ticks);
  [[noreturn]] void showBreak();

  std::string editEntry();
  std::string readLineEntry();
  void entryPosition(size_t index, int& row, int& column) const;
  void bringIntoView(size_t index);
  void drawEntry(size_t from, size_t blanksAfter);
  void blankEntry(size_t from);
  void typeCharacter(uint8_t byte);
  void typeTab();
};

}  // namespace morvel
