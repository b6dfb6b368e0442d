// The real terminal. Drawing is the view's (curses_view.cc); keys are read as bytes
// (terminal_input.cc) and become PC keys in the key decoder, with what terminfo names added
// to the standard forms.
#define NCURSES_WIDECHAR 1
#include "host/terminal/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "base/tone_length.h"
#include "host/signals/signals.h"
#include "host/terminal/final_rows.h"
#include "host/terminal/terminfo.h"

namespace morvel {

std::unique_ptr<CursesTerminal> CursesTerminal::start(int columns, Clock& clock,
                                                      std::string& error) {
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal(columns, clock));
  if (!terminal->open(error)) return nullptr;
  return terminal;
}

CursesTerminal::CursesTerminal(int columns, Clock& clock)
    : columns_(columns), clock_(clock), input_(STDIN_FILENO, clock), view_(columns) {}

bool CursesTerminal::open(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!canAddressCursor(error)) return false;
  // Taken once: whatever curses believes after stops and continues, these are put back.
  haveStartModes_ = tcgetattr(STDIN_FILENO, &startModes_) == 0;
  // Ctrl-Z is the program's own before curses starts, so curses leaves it alone: its handler
  // would leave and enter full-screen mode inside the signal, cutting into whatever curses was
  // doing, and curses ignores Ctrl-Z while it writes.
  installStopHandler();
  use_env(FALSE);  // the kernel's size, not LINES and COLUMNS (those only for 0 x 0: the view)
  use_tioctl(TRUE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    clearStopRestore();
    releaseStops();
    error = "cannot start the terminal (is TERM right?)";
    return false;
  }
  screen_ = screen;
  set_term(screen);
  open_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // the keypad transmits; the bytes are decoded here, not by curses
  typeahead(-1);         // curses never reads input, so it must not stop drawing for it
  // Ctrl-\, Ctrl-S and Ctrl-Q become keys: no quit signal, no flow control. Ctrl-C and Ctrl-Z
  // keep their signals.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  use_extended_names(TRUE);
  view_.start();
  // Taken once curses has drawn: every mode it and the program set is in force.
  haveProgramModes_ = tcgetattr(STDIN_FILENO, &programModes_) == 0;
  const std::string leave = terminfoString("sgr0") + terminfoString("cnorm") +
                            terminfoString("rmkx") + terminfoString("rmcup");
  // Even a crash does not leave the terminal in full-screen mode.
  if (haveStartModes_) setEmergencyRestore(leave, startModes_);
  installInputWakeupHandlers();  // before a stop may wake the key wait with SIGIO
  if (haveStartModes_ && haveProgramModes_) {
    setStopRestore({leave, startModes_, terminfoString("smcup") + terminfoString("smkx"),
                    terminfoString("cnorm"), terminfoString("civis"), programModes_});
  }
  input_.start(terminfoKeys());
  return true;
}

CursesTerminal::~CursesTerminal() {
  if (open_) finish(view_.rows());
  if (screen_ != nullptr) delscreen(static_cast<SCREEN*>(screen_));
}

void CursesTerminal::drawChar(int row, int column, uint8_t byte) {
  view_.drawChar(row, column, byte);
}

void CursesTerminal::scrollTextArea() { view_.scrollTextArea(); }

void CursesTerminal::clearScreen() { view_.clearScreen(); }

void CursesTerminal::placeCursor(int row, int column, bool visible) {
  view_.placeCursor(row, column, visible);
}

void CursesTerminal::flush() { view_.flush(); }

void CursesTerminal::resume() {
  // SIGCONT's handler has put full-screen mode and the program's modes back. Setting them once
  // more stops a program that goes on in the background (SIGTTOU) before it draws on the shell's
  // screen. A stopped program gets no SIGWINCH: the size is taken anew.
  if (haveProgramModes_) {
    StopHold hold;  // a stop taken meanwhile must not find the program's modes set after it left
    while (tcsetattr(STDIN_FILENO, TCSANOW, &programModes_) != 0 && errno == EINTR) {
    }
  }
  view_.resize();
}

// Tones given together (the two halves of the error tone) follow each other: one bell for them.
void CursesTerminal::sound(int, int ticks) {
  int64_t now = clock_.nowMicros();
  if (now >= tonesEnd_) {
    beep();
    tonesEnd_ = now;
  }
  tonesEnd_ += toneLengthMicros(ticks);
}

void CursesTerminal::silence() { tonesEnd_ = 0; }

Key CursesTerminal::readKey() {
  flush();
  for (;;) {
    checkTermination();
    if (takeBreakSignal()) return Key::character(3);
    if (takeContinued()) resume();
    if (takeResized()) view_.resize();
    if (std::optional<Key> key = input_.wait()) return *key;
  }
}

std::optional<Key> CursesTerminal::pollKey() {
  // A job polls after every heading: the common case, nothing arrived, costs two loads.
  if (noSignalWaiting() && input_.idle()) return std::nullopt;
  checkTermination();
  if (takeContinued()) resume();
  if (takeResized()) view_.resize();
  return input_.poll();
}

bool CursesTerminal::takeBreak() { return takeBreakSignal(); }

bool CursesTerminal::quiet() { return noSignalWaiting() && !breakSignalPending() && input_.idle(); }

void CursesTerminal::finish(const std::vector<std::string>& rows) {
  if (!open_) return;
  open_ = false;
  // A stop from now on does what it did before the start, once the terminal is put back.
  clearStopRestore();
  clearEmergencyRestore();
  input_.stop();
  bool alternate = hasAlternateScreen();
  curs_set(1);
  endwin();
  // The modes of the start, whatever curses holds as the shell's.
  if (haveStartModes_) tcsetattr(STDIN_FILENO, TCSADRAIN, &startModes_);
  if (alternate) writeToStandardOutput(finalRowsText(rows));  // else the screen kept it
  releaseStops();
}

}  // namespace morvel
