// The real terminal. Drawing mirrors the console's model cell by cell; keys come through terminfo
// and become PC keys here and nowhere else. The key poll stays off the kernel: SIGIO (O_ASYNC on
// standard input) marks that input may be waiting, and only then is curses asked.
#define NCURSES_WIDECHAR 1
#include "host/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "host/signals.h"

namespace morvel {

namespace {

// Without SIGIO the poll asks curses at most this often.
constexpr int64_t PollIntervalMicros = 5000;
// Consecutive read failures after which the terminal is taken to have gone away.
constexpr int ErrorsBeforeHangUp = 3;

// Microseconds since an arbitrary start: 2 s and 5,000,000 ns give 2,005,000. A change of the wall
// clock does not move it, so pollKey's next poll time stays at most one interval away.
int64_t monotonicMicros() {  // vDSO: no system call
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Keeps SIGIO from interrupting curses while it reads an escape sequence.
class InputSignalBlock final {
 public:
  // The previous mask is kept, so the destructor puts back whatever the caller had blocked. A
  // SIGIO that arrives in between stays pending and is delivered then.
  InputSignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGIO);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~InputSignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  InputSignalBlock(const InputSignalBlock&) = delete;
  InputSignalBlock& operator=(const InputSignalBlock&) = delete;

 private:
  sigset_t previous_;
};

// tigetstr gives nullptr for an absent name and -1 for one that is not a string; key_defined gives
// 0 or less when no single key has the sequence. All of these become 0, which translate handles
// before it compares the Ctrl codes.
int extendedKeyCode(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return 0;
  int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

bool hasAlternateScreen() {
  const char* enter = tigetstr("smcup");
  return enter != nullptr && enter != reinterpret_cast<const char*>(-1) && *enter != '\0';
}

}  // namespace

Key pcKeyOf(TerminalKey key) {
  switch (key) {
    case TerminalKey::Enter: return Key::character(13);
    case TerminalKey::Backspace: return Key::character(8);
    case TerminalKey::BackTab: return Key::special(15);
    case TerminalKey::Up: return Key::special(ExtendedKey::Up);
    case TerminalKey::Down: return Key::special(ExtendedKey::Down);
    case TerminalKey::Left: return Key::special(ExtendedKey::Left);
    case TerminalKey::Right: return Key::special(ExtendedKey::Right);
    case TerminalKey::Home: return Key::special(ExtendedKey::Home);
    case TerminalKey::End: return Key::special(ExtendedKey::End);
    case TerminalKey::PageUp: return Key::special(ExtendedKey::PageUp);
    case TerminalKey::PageDown: return Key::special(ExtendedKey::PageDown);
    case TerminalKey::Insert: return Key::special(ExtendedKey::Insert);
    case TerminalKey::Delete: return Key::special(ExtendedKey::Delete);
    case TerminalKey::CtrlLeft: return Key::special(ExtendedKey::CtrlLeft);
    case TerminalKey::CtrlRight: return Key::special(ExtendedKey::CtrlRight);
    case TerminalKey::CtrlHome: return Key::special(ExtendedKey::CtrlHome);
    case TerminalKey::CtrlEnd: return Key::special(ExtendedKey::CtrlEnd);
    case TerminalKey::KeypadCenter: return Key::special(76);
    case TerminalKey::F11: return Key::special(ExtendedKey::F11);
    case TerminalKey::F12: return Key::special(ExtendedKey::F12);
    case TerminalKey::Other: return Key::special(0);
    default: break;
  }
  // F1 to F10 arrive here, as F11 and F12 have cases of their own. The sum needs both enums to
  // number F1 to F10 without gaps: F3 gives n = 2, hence ExtendedKey::F1 + 2.
  int n = static_cast<int>(key) - static_cast<int>(TerminalKey::F1);
  return Key::special(static_cast<uint8_t>(ExtendedKey::F1 + n));
}

Key pcKeyOfCharacter(char32_t codePoint) {
  if (codePoint == 127 || codePoint == 8) return Key::character(8);
  int byte = cp437TypedByte(codePoint);
  if (byte < 0) return Key::special(0);
  return Key::character(static_cast<uint8_t>(byte));
}

// When open fails, the destructor finds open_ false and screen_ null, so it leaves the terminal
// alone.
std::unique_ptr<CursesTerminal> CursesTerminal::start(int columns, std::string& error) {
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal(columns));
  if (!terminal->open(error)) return nullptr;
  return terminal;
}

CursesTerminal::CursesTerminal(int columns)
    : columns_(columns), cells_(ScreenRows, std::string(columns, ' ')) {}

// The locale is set before newterm, because ncurses takes the encoding of wide characters from it.
// Where the user's locale is not UTF-8, LC_CTYPE alone is replaced.
bool CursesTerminal::open(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = "cannot start the terminal (is TERM set?)";
    return false;
  }
  screen_ = screen;
  set_term(screen);
  open_ = true;
  // cbreak hands over keys without waiting for Enter, yet Ctrl-C still raises SIGINT, which
  // readKey turns into key 3. nonl lets Enter arrive as 13 instead of 10.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  use_extended_names(TRUE);
  // ncurses numbers these extended keys at run time, so translate compares against stored codes
  // and cannot use case labels.
  ctrlLeft_ = extendedKeyCode("kLFT5");
  ctrlRight_ = extendedKeyCode("kRIT5");
  ctrlHome_ = extendedKeyCode("kHOM5");
  ctrlEnd_ = extendedKeyCode("kEND5");
  curs_set(0);
  shownCursor_ = 0;
  // Scrolling is confined to the text area; the rows below it stay in place when wscrl moves the
  // text.
  wsetscrreg(stdscr, 0, TextAreaRows - 1);
  werase(stdscr);
  wrefresh(stdscr);
  // The handlers come before O_ASYNC is set: the default action of SIGIO on Linux ends the
  // process.
  installInputWakeupHandlers();
  enableInputSignals();
  return true;
}

// Any failing step leaves asyncInput_ false, and pollKey then falls back to its timed polling. The
// owner is set before O_ASYNC so that the first signal already has a receiver.
void CursesTerminal::enableInputSignals() {
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags < 0) return;
  if (fcntl(STDIN_FILENO, F_SETOWN, getpid()) != 0) return;
  if (fcntl(STDIN_FILENO, F_SETFL, flags | O_ASYNC) != 0) return;
  savedInputFlags_ = flags;
  asyncInput_ = true;
  markInputWakeup();  // keys typed before this point sent no signal
}

// O_ASYNC belongs to the open file description, which the shell may share, so it would outlast the
// program if left set. With -1 there is nothing to restore, which makes a second call harmless.
void CursesTerminal::restoreInput() {
  if (savedInputFlags_ >= 0) fcntl(STDIN_FILENO, F_SETFL, savedInputFlags_);
  savedInputFlags_ = -1;
  asyncInput_ = false;
}

// If finish was not called before, the drawn cells serve as the last screen. delscreen comes last,
// since finish still uses curses.
CursesTerminal::~CursesTerminal() {
  if (open_) finish(cells_);
  if (screen_ != nullptr) delscreen(static_cast<SCREEN*>(screen_));
}

// Positions count from 1, those of curses and cells_ from 0. A cell outside the terminal stays in
// cells_, so redraw can show it once the terminal grows. The cast to uint8_t matters where char is
// signed: byte 196 is held as -60 and must become 196 again.
void CursesTerminal::drawCell(int row, int column) {
  if (row > LINES || column > COLS) return;  // clipped after a resize to a smaller terminal
  wchar_t glyph[2] = {static_cast<wchar_t>(cp437CodePoint(
                          static_cast<uint8_t>(cells_[row - 1][column - 1]))),
                      L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

void CursesTerminal::drawChar(int row, int column, uint8_t byte) {
  if (row < 1 || row > ScreenRows || column < 1 || column > columns_) return;
  cells_[row - 1][column - 1] = static_cast<char>(byte);
  drawCell(row, column);
}

// Erasing the first row also moves the rows below the text area up by one; inserting the blank row
// at index TextAreaRows - 1 pushes them back to their places.
void CursesTerminal::scrollTextArea() {
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + (TextAreaRows - 1), std::string(columns_, ' '));
  if (LINES >= ScreenRows) {
    // wscrl does nothing unless scrollok is on. It is switched off again so that a character drawn
    // in the bottom right corner cannot scroll the region.
    scrollok(stdscr, TRUE);
    wscrl(stdscr, 1);
    scrollok(stdscr, FALSE);
  } else {
    redraw();
  }
}

void CursesTerminal::clearScreen() {
  for (auto& row : cells_) row.assign(columns_, ' ');
  werase(stdscr);
}

// Rebuilds the curses window from cells_; the terminal itself changes at the next flush.
void CursesTerminal::redraw() {
  if (LINES >= ScreenRows) wsetscrreg(stdscr, 0, TextAreaRows - 1);  // a shrink may have cut it
  werase(stdscr);
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= columns_; ++column) drawCell(row, column);
  }
}

void CursesTerminal::placeCursor(int row, int column, bool visible) {
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
}

// The cursor is clamped to the terminal: column 80 on a terminal 60 wide goes to column 60, index
// 59. curs_set is called just when the visibility differs from what was last set.
void CursesTerminal::flush() {
  int row = std::min(cursorRow_, LINES);
  int column = std::min(cursorColumn_, COLS);
  wmove(stdscr, row - 1, column - 1);
  int wanted = cursorVisible_ ? 1 : 0;
  if (wanted != shownCursor_) {
    curs_set(wanted);
    shownCursor_ = wanted;
  }
  wrefresh(stdscr);
}

void CursesTerminal::sound(int, int) { beep(); }

Key CursesTerminal::translate(int status, unsigned int code) const {
  if (status == OK) return pcKeyOfCharacter(static_cast<char32_t>(code));
  int key = static_cast<int>(code);
  // Must come before the Ctrl comparisons: an absent extended key is stored as 0 and would match
  // here.
  if (key == 0) return pcKeyOf(TerminalKey::Other);
  if (key == ctrlLeft_) return pcKeyOf(TerminalKey::CtrlLeft);
  if (key == ctrlRight_) return pcKeyOf(TerminalKey::CtrlRight);
  if (key == ctrlHome_) return pcKeyOf(TerminalKey::CtrlHome);
  if (key == ctrlEnd_) return pcKeyOf(TerminalKey::CtrlEnd);
  if (key >= KEY_F(1) && key <= KEY_F(12)) {
    // Relies on TerminalKey listing F1 to F12 in a row: KEY_F(3) gives F1 + 2.
    return pcKeyOf(static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + key - KEY_F(1)));
  }
  switch (key) {
    case KEY_ENTER: return pcKeyOf(TerminalKey::Enter);
    case KEY_BACKSPACE: return pcKeyOf(TerminalKey::Backspace);
    case KEY_BTAB: return pcKeyOf(TerminalKey::BackTab);
    case KEY_UP: return pcKeyOf(TerminalKey::Up);
    case KEY_DOWN: return pcKeyOf(TerminalKey::Down);
    case KEY_LEFT: return pcKeyOf(TerminalKey::Left);
    case KEY_RIGHT: return pcKeyOf(TerminalKey::Right);
    case KEY_HOME:
    // KEY_A1, A3, C1 and C3 are the corners of the keypad, and KEY_B2 its centre.
    case KEY_A1: return pcKeyOf(TerminalKey::Home);
    case KEY_END:
    case KEY_C1: return pcKeyOf(TerminalKey::End);
    case KEY_PPAGE:
    case KEY_A3: return pcKeyOf(TerminalKey::PageUp);
    case KEY_NPAGE:
    case KEY_C3: return pcKeyOf(TerminalKey::PageDown);
    case KEY_IC: return pcKeyOf(TerminalKey::Insert);
    case KEY_DC: return pcKeyOf(TerminalKey::Delete);
    case KEY_B2: return pcKeyOf(TerminalKey::KeypadCenter);
    default: return pcKeyOf(TerminalKey::Other);
  }
}

Key CursesTerminal::readKey() {
  flush();
  nodelay(stdscr, FALSE);
  for (;;) {
    // Looked at before every wait: a signal that interrupts the read below leads back here, where
    // it is acted on.
    checkTermination();
    if (takePendingBreak()) return Key::character(3);
    wint_t code = 0;
    int status;
    int error;
    {
      InputSignalBlock block;
      errno = 0;
      status = wget_wch(stdscr, &code);
      // Saved inside the block, before the destructor's sigprocmask can change errno.
      error = errno;
    }
    if (status == ERR) {
      if (error == EINTR || pendingTermination() != 0 || breakPending()) continue;
      // Failures explained by a signal are not counted. Of others in a row the first two are
      // retried and the third throws; a successful read sets the count back to 0.
      if (++errorsInARow_ >= ErrorsBeforeHangUp) throw TerminationSignal{SIGHUP};
      continue;
    }
    errorsInARow_ = 0;
    markInputWakeup();  // curses may hold more keys read along with this one
    if (status == KEY_CODE_YES && code == KEY_RESIZE) {
      redraw();
      flush();
      continue;
    }
    return translate(status, code);
  }
}

std::optional<Key> CursesTerminal::pollKey() {
  checkTermination();
  if (asyncInput_) {
    // The mark is taken before curses is asked, so a SIGIO arriving during the read marks again
    // and its key is found by a later poll.
    if (!takeInputWakeup()) return std::nullopt;
  } else {
    int64_t now = monotonicMicros();
    // After a look at 1,000,000 the next happens at 1,005,000 or later; the initial 0 lets the
    // first poll through.
    if (now < nextPollMicros_) return std::nullopt;
    nextPollMicros_ = now + PollIntervalMicros;
  }
  for (;;) {
    wint_t code = 0;
    int status;
    {
      InputSignalBlock block;
      nodelay(stdscr, TRUE);
      status = wget_wch(stdscr, &code);
      nodelay(stdscr, FALSE);
    }
    if (status == ERR) return std::nullopt;
    // More keys may already sit in curses' own queue, for which no further SIGIO comes. The mark
    // therefore stays set until a poll finds nothing.
    markInputWakeup();
    if (status == KEY_CODE_YES && code == KEY_RESIZE) {
      redraw();
      flush();
      continue;
    }
    return translate(status, code);
  }
}

bool CursesTerminal::takeBreak() { return takePendingBreak(); }

void CursesTerminal::finish(const std::vector<std::string>& rows) {
  if (!open_) return;
  // Cleared first, so that the destructor does not finish a second time.
  open_ = false;
  restoreInput();
  bool alternate = hasAlternateScreen();
  curs_set(1);
  endwin();
  if (!alternate) return;  // the screen kept its content
  size_t last = rows.size();
  auto blank = [](const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; };
  while (last > 0 && blank(rows[last - 1])) --last;
  std::string out;
  for (size_t i = 0; i < last; ++i) {
    std::string row = rows[i];
    // "AB  " has its last non-blank at index 1 and is cut from 2. For a blank row between others,
    // npos + 1 wraps to 0 and the whole row is erased, leaving an empty line.
    row.erase(row.find_last_not_of(' ') + 1);
    for (char c : row) out += cp437Glyph(static_cast<uint8_t>(c));
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace morvel
