// The program's whole contact with the user: screen, keyboard, tones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_writer.h"
#include "host/clock.h"
#include "host/file_system.h"
#include "host/terminal.h"

namespace morvel {

/// Thrown once the break has been shown (a line end and "*Break*"); the job cycle then runs the
/// end sequence.
struct BreakRequested {};

/// The console over a terminal: a 25-row model (rows 1 to 24 scroll, row 25 is never written),
/// the fit rule, the answer editor, the listing, the key poll and the tones.
class Console final : public ScreenWriter {
 public:
  Console(Terminal& terminal, FileSystem& files, Clock& clock);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void clearScreen();
  /// Raises 5 for a row outside 1..25 or a column outside 1..W; the cursor then stays.
  void placeCursor(int16_t row, int16_t column);
  /// The fit rule, the text, and a line end when `lineEnd` is set.
  void showText(std::string_view text, bool lineEnd = false);
  /// The fit rule for the number text plus one blank, then both.
  void showNumber(int16_t value);
  void showLineEnd();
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
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  Terminal& terminal_;
  FileSystem& files_;
  Clock& clock_;
  int width_;
  int row_ = 1;
  int column_ = 1;
  std::vector<std::string> cells_;  // 25 rows of width_ bytes
  int64_t toneEnds_ = 0;             // clock time at which the sounding tone stops
  // More private state and helpers as the implementation needs.
};

}  // namespace morvel
