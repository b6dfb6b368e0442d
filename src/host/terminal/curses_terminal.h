// The real terminal through ncursesw: its start and end, its keys and its bell.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/interfaces/clock.h"
#include "base/interfaces/terminal.h"
#include "host/terminal/curses_view.h"
#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_key.h"

namespace morvel {

/// The console's screen on the real terminal, drawn by `CursesView` (curses_view.h). Keys are read
/// as bytes and decoded by `KeyDecoder`; the size is always the kernel's.
class CursesTerminal final : public Terminal {
 public:
  /// Starts full-screen mode (UTF-8 locale, keypad, cursor hidden, the quit and flow-control keys
  /// off), keeping the terminal's modes to put back at the end; nullptr and `error` set when the
  /// terminal cannot be started or cannot place the cursor (TERM=dumb, an unknown TERM). `clock`
  /// times the keys and the tones and must outlive the terminal.
  static std::unique_ptr<CursesTerminal> start(int columns, Clock& clock, std::string& error);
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
  /// The terminal's bell, once for tones that follow one another.
  void sound(int hertz, int ticks) override;
  void silence() override;
  /// A SIGINT while waiting gives Ctrl-C (the break consumed); a termination signal throws
  /// TerminationSignal; a terminal that has gone away counts as SIGHUP. A resize, or going on
  /// after a stop (SIGCONT), draws the whole model again at once.
  Key readKey() override;
  /// Returns at once, without a system call, unless SIGIO (or SIGWINCH, SIGCONT) said input may
  /// wait; while a byte is held (an Esc that may begin a sequence) it reads the clock.
  std::optional<Key> pollKey() override;
  bool takeBreak() override;
  bool quiet() override;
  /// Leaves full-screen mode, puts back the modes the terminal had at start and writes `rows` to
  /// the normal screen when the terminal has an alternate screen (which would take the last
  /// screen away).
  void finish(const std::vector<std::string>& rows) override;

 private:
  CursesTerminal(int columns, Clock& clock);
  bool open(std::string& error);
  /// After a continue: the program's modes in force, the whole model drawn at the kernel's size.
  void resume();

  int columns_;
  Clock& clock_;
  TerminalInput input_;
  CursesView view_;
  bool open_ = false;
  termios startModes_{};  // the terminal's modes before the program touched them
  bool haveStartModes_ = false;
  termios programModes_{};  // the modes the program runs with, put back after every stop
  bool haveProgramModes_ = false;
  int64_t tonesEnd_ = 0;    // when the tones given so far have run out
  void* screen_ = nullptr;  // the curses SCREEN
};

}  // namespace morvel
