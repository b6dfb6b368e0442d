// The real terminal, through ncursesw: the only place that knows about curses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal.h"

namespace morvel {

/// Keys a terminal reports by name (terminfo), before they become PC keys.
enum class TerminalKey {
  Enter,
  Backspace,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  KeypadCenter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Other,
};

/// The PC key of a named terminal key; `Key::special(0)` for a key the PC has no code for.
Key pcKeyOf(TerminalKey key);

/// The key that types the Unicode character `codePoint`: its code page 437 byte (DEL and Ctrl-H
/// are Backspace, 8); `Key::special(0)` when the code page has no such character.
Key pcKeyOfCharacter(char32_t codePoint);

/// The console's screen drawn with ncursesw in the top left 25 x W cells of the terminal, glyphs
/// of code page 437 as Unicode. Keeps a copy of the cells to redraw after a resize.
class CursesTerminal final : public Terminal {
 public:
  /// Starts full-screen mode (UTF-8 locale, keypad, Esc within 25 ms, cursor hidden); nullptr and
  /// `error` set when the terminal cannot be started.
  static std::unique_ptr<CursesTerminal> start(int columns, std::string& error);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  int columns() const override { return columns_; }
  bool readsKeys() const override { return true; }
  void drawChar(int row, int column, uint8_t byte) override;
  void scrollTextArea() override;
  void clearScreen() override;
  void lineEnd() override {}
  void placeCursor(int row, int column, bool visible) override;
  void flush() override;
  /// The terminal's bell.
  void sound(int hertz, int ticks) override;
  void silence() override {}
  /// A SIGINT while waiting gives Ctrl-C (the break consumed); SIGTERM/SIGHUP throw
  /// TerminationSignal; a terminal that has gone away counts as SIGHUP.
  Key readKey() override;
  /// Returns at once, without a system call, unless SIGIO (or SIGWINCH) said input may wait.
  std::optional<Key> pollKey() override;
  bool takeBreak() override;
  /// Leaves full-screen mode and writes `rows` to the normal screen when the terminal has an
  /// alternate screen (which would take the last screen away).
  void finish(const std::vector<std::string>& rows) override;

 private:
  explicit CursesTerminal(int columns);
  bool open(std::string& error);
  void drawCell(int row, int column);
  void redraw();
  Key translate(int status, unsigned int code) const;
  void enableInputSignals();
  void restoreInput();

  int columns_;
  std::vector<std::string> cells_;  // 25 rows as drawn
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  int shownCursor_ = -1;  // what curs_set was last given
  bool open_ = false;
  bool asyncInput_ = false;  // SIGIO tells the poll about input
  int savedInputFlags_ = -1;
  int64_t nextPollMicros_ = 0;  // without SIGIO: the poll looks no more often than this
  int errorsInARow_ = 0;
  // Key codes of the extended terminfo names for Ctrl + arrows, Home and End; 0 when absent.
  int ctrlLeft_ = 0;
  int ctrlRight_ = 0;
  int ctrlHome_ = 0;
  int ctrlEnd_ = 0;
  void* screen_ = nullptr;  // the curses SCREEN
};

}  // namespace morvel
