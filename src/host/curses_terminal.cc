// The real terminal. Drawing mirrors the console's model cell by cell; keys come through terminfo
// and become PC keys here and nowhere else. The key poll stays off the kernel: SIGIO (O_ASYNC on
// standard input) marks that input may be waiting, and only then is curses asked.
#define NCURSES_WIDECHAR 1
#include "host/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>  // setupterm; its capability macros are not used here
#undef columns
#undef lines
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "host/signals.h"

namespace morvel {

namespace {

// Without SIGIO the poll asks curses at most this often.
constexpr int64_t PollIntervalMicros = 5000;
// Consecutive read failures after which the terminal is taken to have gone away.
constexpr int ErrorsBeforeHangUp = 3;

int64_t monotonicMicros() {  // vDSO: no system call
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Keeps SIGIO from interrupting curses while it reads an escape sequence.
class InputSignalBlock final {
 public:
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

int extendedKeyCode(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return 0;
  int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

// A terminfo string capability, or empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::string();
  return value;
}

bool hasAlternateScreen() { return !capability("smcup").empty(); }

// Whether the terminal named by TERM can place the cursor; `error` says why not.
bool canAddressCursor(std::string& error) {
  const char* type = std::getenv("TERM");
  std::string named = type != nullptr && *type != '\0' ? std::string("'") + type + "'" : "";
  int status = 0;
  if (named.empty() || setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    error = named.empty() ? "TERM is not set"
                          : "the terminal type " + named + " (TERM) is unknown";
    error += "; MORVEL needs a terminal that can place the cursor";
    return false;
  }
  bool addressable = !capability("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    error = "the terminal type " + named +
            " (TERM) cannot place the cursor; MORVEL needs a terminal that can";
  }
  return addressable;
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
  int n = static_cast<int>(key) - static_cast<int>(TerminalKey::F1);
  return Key::special(static_cast<uint8_t>(ExtendedKey::F1 + n));
}

Key pcKeyOfCharacter(char32_t codePoint) {
  if (codePoint == 127 || codePoint == 8) return Key::character(8);
  int byte = cp437TypedByte(codePoint);
  if (byte < 0) return Key::special(0);
  return Key::character(static_cast<uint8_t>(byte));
}

std::unique_ptr<CursesTerminal> CursesTerminal::start(int columns, std::string& error) {
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal(columns));
  if (!terminal->open(error)) return nullptr;
  return terminal;
}

CursesTerminal::CursesTerminal(int columns)
    : columns_(columns), cells_(ScreenRows, std::string(columns, ' ')) {}

bool CursesTerminal::open(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!canAddressCursor(error)) return false;
  termios shellModes{};
  bool haveModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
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
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // keys are waited for outside curses, where every signal is seen
  set_escdelay(25);
  // Ctrl-\, Ctrl-S and Ctrl-Q become keys: no quit signal, no flow control. Ctrl-C and Ctrl-Z
  // keep their signals. curses keeps these modes and puts them back after Ctrl-Z and fg.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  if (haveModes) {
    // Even a crash does not leave the terminal in full-screen mode.
    setEmergencyRestore(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                            capability("rmcup"),
                        shellModes);
  }
  use_extended_names(TRUE);
  ctrlLeft_ = extendedKeyCode("kLFT5");
  ctrlRight_ = extendedKeyCode("kRIT5");
  ctrlHome_ = extendedKeyCode("kHOM5");
  ctrlEnd_ = extendedKeyCode("kEND5");
  curs_set(0);
  shownCursor_ = 0;
  wsetscrreg(stdscr, 0, TextAreaRows - 1);
  werase(stdscr);
  wrefresh(stdscr);
  installInputWakeupHandlers();
  enableInputSignals();
  return true;
}

void CursesTerminal::enableInputSignals() {
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags < 0) return;
  if (fcntl(STDIN_FILENO, F_SETOWN, getpid()) != 0) return;
  if (fcntl(STDIN_FILENO, F_SETFL, flags | O_ASYNC) != 0) return;
  savedInputFlags_ = flags;
  asyncInput_ = true;
  markInputWakeup();  // keys typed before this point sent no signal
}

void CursesTerminal::restoreInput() {
  if (savedInputFlags_ >= 0) fcntl(STDIN_FILENO, F_SETFL, savedInputFlags_);
  savedInputFlags_ = -1;
  asyncInput_ = false;
}

CursesTerminal::~CursesTerminal() {
  if (open_) finish(cells_);
  if (screen_ != nullptr) delscreen(static_cast<SCREEN*>(screen_));
}

bool CursesTerminal::tooSmall() const { return LINES < TextAreaRows || COLS < columns_; }

void CursesTerminal::drawCell(int row, int column) {
  if (tooSmall() || row > LINES) return;  // the notice stands, or row 25 on 24 rows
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

void CursesTerminal::scrollTextArea() {
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + (TextAreaRows - 1), std::string(columns_, ' '));
  if (tooSmall()) return;
  scrollok(stdscr, TRUE);
  wscrl(stdscr, 1);
  scrollok(stdscr, FALSE);
}

void CursesTerminal::clearScreen() {
  for (auto& row : cells_) row.assign(columns_, ' ');
  redraw();
}

void CursesTerminal::redraw() {
  werase(stdscr);
  if (tooSmall()) {
    std::string notice = "MORVEL needs a terminal of at least " + std::to_string(columns_) +
                         " x " + std::to_string(TextAreaRows) + ": please make it larger";
    mvwaddnstr(stdscr, 0, 0, notice.c_str(), COLS);
    return;
  }
  wsetscrreg(stdscr, 0, TextAreaRows - 1);  // a shrink may have cut it
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= columns_; ++column) drawCell(row, column);
  }
}

void CursesTerminal::repaint() {
  clearok(curscr, TRUE);  // whatever the terminal shows now, every cell is sent again
  redraw();
  flush();
}

void CursesTerminal::resume() {
  // The program was stopped: the shell may have changed the modes and the screen meanwhile.
  // Leaving full-screen mode and refreshing enters it anew, modes, keypad and all.
  endwin();
  repaint();
}

void CursesTerminal::placeCursor(int row, int column, bool visible) {
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
}

void CursesTerminal::flush() {
  bool notice = tooSmall();
  int row = notice ? 1 : std::min(cursorRow_, LINES);
  int column = notice ? 1 : std::min(cursorColumn_, COLS);
  wmove(stdscr, row - 1, column - 1);
  int wanted = cursorVisible_ && !notice ? 1 : 0;
  if (wanted != shownCursor_) {
    curs_set(wanted);
    shownCursor_ = wanted;
  }
  wrefresh(stdscr);
}

// Tones given together (the two halves of the error tone) follow each other: one bell for them.
void CursesTerminal::sound(int, int ticks) {
  int64_t now = monotonicMicros();
  int64_t length = (int64_t{ticks} * 2048 * 1000000 + 1193180 / 2) / 1193180;  // 2048/1193180 s
  if (now >= tonesEnd_) {
    beep();
    tonesEnd_ = now;
  }
  tonesEnd_ += length;
}

void CursesTerminal::silence() { tonesEnd_ = 0; }

Key CursesTerminal::translate(int status, unsigned int code) const {
  if (status == OK) return pcKeyOfCharacter(static_cast<char32_t>(code));
  int key = static_cast<int>(code);
  if (key == 0) return pcKeyOf(TerminalKey::Other);
  if (key == ctrlLeft_) return pcKeyOf(TerminalKey::CtrlLeft);
  if (key == ctrlRight_) return pcKeyOf(TerminalKey::CtrlRight);
  if (key == ctrlHome_) return pcKeyOf(TerminalKey::CtrlHome);
  if (key == ctrlEnd_) return pcKeyOf(TerminalKey::CtrlEnd);
  if (key >= KEY_F(1) && key <= KEY_F(12)) {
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

std::optional<Key> CursesTerminal::readWaitingKey() {
  for (;;) {
    wint_t code = 0;
    int status;
    {
      InputSignalBlock block;
      status = wget_wch(stdscr, &code);
    }
    if (status == ERR) return std::nullopt;
    markInputWakeup();  // curses may hold more keys read along with this one
    if (status == KEY_CODE_YES && code == KEY_RESIZE) {
      repaint();  // curses has taken the new size
      continue;
    }
    return translate(status, code);
  }
}

Key CursesTerminal::readKey() {
  flush();
  bool inputSaidReady = false;
  for (;;) {
    checkTermination();
    if (takePendingBreak()) return Key::character(3);
    if (takeContinued()) resume();
    takeResized();  // curses reports the size itself, as KEY_RESIZE
    if (std::optional<Key> key = readWaitingKey()) {
      errorsInARow_ = 0;
      return *key;
    }
    if (inputSaidReady && ++errorsInARow_ >= ErrorsBeforeHangUp) {
      // Input that is ready but gives nothing, again and again: the terminal has gone away.
      requestTermination(SIGHUP);
      checkTermination();
    }
    // Nothing waiting: sleep until a key comes or a signal arrives (a resize at once).
    inputSaidReady = waitForDescriptor(STDIN_FILENO, POLLIN, -1, WakeOn::Keyboard) ==
                     WaitResult::Ready;
  }
}

std::optional<Key> CursesTerminal::pollKey() {
  checkTermination();
  if (takeContinued()) resume();
  if (asyncInput_) {
    if (!takeInputWakeup()) return std::nullopt;
  } else {
    int64_t now = monotonicMicros();
    if (now < nextPollMicros_) return std::nullopt;
    nextPollMicros_ = now + PollIntervalMicros;
  }
  takeResized();
  return readWaitingKey();
}

bool CursesTerminal::takeBreak() { return takePendingBreak(); }

void CursesTerminal::finish(const std::vector<std::string>& rows) {
  if (!open_) return;
  open_ = false;
  clearEmergencyRestore();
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
    row.erase(row.find_last_not_of(' ') + 1);
    for (char c : row) out += cp437Glyph(static_cast<uint8_t>(c));
    out += '\n';
  }
  // Written past curses and stdio, so that a signal in the middle loses nothing.
  size_t done = 0;
  while (done < out.size()) {
    ssize_t count = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count < 0 && errno != EINTR) {
      break;  // the terminal has gone: nobody is left to see it
    }
  }
}

}  // namespace morvel
