// The program's whole contact with the user: screen, keyboard, tones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/clock.h"
#include "base/interfaces/file_system.h"
#include "base/interfaces/terminal.h"
#include "base/key.h"
#include "base/prompter.h"
#include "base/tone_length.h"
#include "console/answer_editor.h"
#include "console/answer_reader.h"
#include "console/screen_model.h"
#include "console/tones.h"
#include "output/plain_screen.h"
#include "output/screen_writer.h"

namespace morvel {

/// Thrown once the break has been shown (a line end and "*Break*"); the job cycle then runs the
/// end sequence.
struct BreakRequested {};

/// The console over a terminal: the screen model (screen_model.h) with the fit rule, the answers
/// (answer_reader.h), the listing (listing.h), the key poll, the tones (tones.h) and the break. It
/// asks the questions of the job cycle and the dialog (Prompter) and is the print channel's SCRN:
/// (ScreenWriter). On a terminal that takes plain text (batch mode), a heading the plain screen
/// can show in one pass and a job's chunks are written there straight away (PlainScreen), in
/// the bytes the model would have drawn; the model then moves only its cursor, which is all the
/// fit rule and the screen rule read, since such a terminal never shows the cells.
class Console final : public Prompter, public ScreenWriter, private AnswerReader::Owner {
 public:
  /// A console of `terminal.columns()` columns, blank, cursor at row 1, column 1, no tone.
  Console(Terminal& terminal, FileSystem& files, Clock& clock);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// Blanks all 25 rows; cursor to row 1, column 1.
  void clearScreen();
  /// Raises IllegalFunctionCall for a row outside 1..25 or a column outside 1..W; the cursor
  /// then stays.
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
  /// Prompter: each piece of the question under the fit rule, then `askAnswer`.
  std::string ask(const Question& question) override;
  /// The next waiting key (Ctrl-C, code 3, for a pending break), or nothing; never waits.
  std::optional<Key> pollKey();
  /// False for a terminal that gives no keys (batch mode): a poll there finds only what a
  /// signal brought (a break, a termination).
  bool readsKeys() const { return terminal_.readsKeys(); }
  /// A warning beside the screen (Terminal::warn): on standard error in batch mode.
  void warn(std::string_view line) { terminal_.warn(line); }
  /// The 800 Hz beep (waits for a tone still sounding; a pending break shows the break instead).
  void beep();
  /// The 1000 Hz + 500 Hz error tone; never waits (a pending break shows the break instead, and
  /// a tone still sounding takes this one in).
  void errorTone() override;
  /// Cuts off a sounding tone (cycle reset, end of the program).
  void silence();
  /// The files of the current directory as 12-character entries; raises FileNotFound when
  /// there is none.
  void listFiles();

  // ScreenWriter, for the print channel's SCRN: target.
  int width() const override { return screen_.width(); }
  int columnsUsed() const override { return screen_.columnsUsed(); }
  void showBytes(std::string_view bytes) override;
  void showLineEnd() override { screen_.lineEnd(); }
  /// In one pass into the terminal's plain text where it has one (PlainScreen::showHeading),
  /// from the model's cursor, which then moves as the heading moved it; else false.
  bool showHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings) override;
  /// On a terminal that takes plain text, with the cursor in column 1 of the text area.
  bool takesChunks() const override;
  /// The plain screen's chunks (ScreenChunks), the model's cursor moved after each as the chunk
  /// moved it.
  std::unique_ptr<ChunkTarget> chunkTarget(size_t blocks) override;

  /// The model's rows 1 to 25 as text (code page 437 bytes), for leaving the last screen visible.
  std::vector<std::string> rows() const { return screen_.rows(); }
  /// The model's cursor (row 1..25, column 1..W).
  int cursorRow() const { return screen_.row(); }
  int cursorColumn() const { return screen_.column(); }
  /// Makes what the model shows visible on the terminal now.
  void flush() override;
  /// The end of the run: silences the tone and hands the last screen to the terminal, which is
  /// restored. The console draws nothing afterwards.
  void finish();

  /// Length of a tone of `ticks` timer ticks (2048/1193180 s each), in microseconds.
  static int64_t tickMicros(int ticks);

 private:
  void showChar(uint8_t byte);
  void fitItem(size_t length);
  void waitForTone();
  [[noreturn]] void showBreak() override;

  Terminal& terminal_;
  FileSystem& files_;
  Clock& clock_;
  ScreenModel screen_;
  AnswerReader answers_{screen_, terminal_, *this};
  // The terminal's plain text as the screen, where it has one; its cursor is the model's
  // whenever it is used.
  std::optional<PlainScreen> plain_;
  Tones tones_{terminal_, clock_};
  int64_t lastFlush_ = 0;
};

}  // namespace morvel
