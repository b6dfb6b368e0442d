// The screen, keyboard and speaker the console runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format_facts.h"
#include "base/key.h"
#include "base/text_sink.h"

namespace morvel {

/// Rows of the screen model, and of its text area that scrolls (row 25 is never written).
inline constexpr int ScreenRows = 25;
inline constexpr int TextAreaRows = TextRows;

/// What the console needs of a terminal. The console keeps the screen model (25 rows by
/// `columns()`, cursor, scrolling) and tells the terminal every change, so a terminal only mirrors
/// it. Rows and columns are counted from 1. Implementations: the real terminal (ncursesw), batch
/// mode (plain text on standard output, answers from standard input) and an in-memory one for
/// tests.
///
/// Any waiting operation throws `TerminationSignal` (host/signals/signals.h) when SIGTERM or SIGHUP
/// arrives, so the job cycle can close its files and exit.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Width W of the screen model, 80 or 40, fixed for the run.
  virtual int columns() const = 0;
  /// True when answers are typed key by key (the console runs its editor); false in batch mode,
  /// where each answer is one line from `readEntry`.
  virtual bool readsKeys() const = 0;

  /// Byte `byte` (code page 437) now stands at (row, column).
  virtual void drawChar(int row, int column, uint8_t byte) = 0;
  /// The bytes of `run` now stand at (row, column) onward, all on that row; by default one
  /// `drawChar` each.
  virtual void drawRun(int row, int column, std::string_view run) {
    for (char byte : run) drawChar(row, column++, static_cast<uint8_t>(byte));
  }
  /// Rows 1 to 24 moved up by one; row 24 is blank.
  virtual void scrollTextArea() = 0;
  /// All 25 rows are blank.
  virtual void clearScreen() = 0;
  /// A line end was shown (batch mode writes a newline; a screen needs nothing more).
  virtual void lineEnd() = 0;
  /// Where a terminal that writes what is drawn as plain text takes it (batch mode: each glyph
  /// as its UTF-8 in the order drawn, wherever it stands, a newline for each line end): the
  /// console may write shown text there itself, exactly as these calls would have written it,
  /// keeping only its model's cursor. Nothing (by default) for a terminal that shows the cells.
  virtual TextSink* plainText() { return nullptr; }
  /// The cursor stands at (row, column); visible only while an answer is being typed.
  virtual void placeCursor(int row, int column, bool visible) = 0;
  /// Makes what was drawn visible (called before waiting for a key and at the end of output
  /// bursts).
  virtual void flush() = 0;

  /// Starts a tone, or queues it behind the tone still sounding, so that tones given together
  /// sound one after the other without the console waiting. The console keeps the time: it waits
  /// for the tones before a beep and calls `silence` to cut them off.
  virtual void sound(int hertz, int ticks) = 0;
  /// Stops the sounding tone and the queued ones at once.
  virtual void silence() = 0;

  /// Waits for the next key (keys typed ahead come first, in order). Asked only of a terminal
  /// that `readsKeys`; the others give Enter.
  virtual Key readKey() { return Key::character(13); }
  /// The next waiting key, or nothing; never waits. Called once per printed heading, so with no
  /// key waiting it must cost next to nothing (no system call).
  virtual std::optional<Key> pollKey() = 0;
  /// Batch mode: the next input line without its line end, cut to 255 bytes; nothing at the end
  /// of input. Asked only of a terminal that does not `readsKeys`; the others give nothing.
  virtual std::optional<std::string> readEntry() { return std::nullopt; }
  /// Consumes a pending Ctrl-Break (SIGINT); true when there was one.
  virtual bool takeBreak() = 0;
  /// True only when nothing can be waiting: `pollKey` would give nothing and `takeBreak` false,
  /// both without a change of state. One call instead of two for every printed heading.
  virtual bool quiet() { return false; }

  /// A warning beside the screen, one line (UTF-8): batch mode writes it to standard error; a
  /// full-screen terminal, which standard error would draw over, drops it.
  virtual void warn(std::string_view line) { (void)line; }

  /// The end of the run: restores the terminal and leaves `rows` (the model's 25 rows, code page
  /// 437 bytes) visible where full-screen mode would otherwise take them away. Flushes all output.
  /// Nothing may be drawn afterwards.
  virtual void finish(const std::vector<std::string>& rows) { (void)rows; }
};

}  // namespace morvel
