// What Ctrl-Z (SIGTSTP) and fg (SIGCONT) do to the terminal while full-screen mode is on.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace morvel {

/// The terminal's side of full-screen mode: what leaves it and what enters it again.
struct FullScreenModes {
  std::string leave;         // the bytes that leave full-screen mode
  termios startModes{};      // the terminal's modes before the program started
  std::string enter;         // the bytes that enter full-screen mode again (screen, keypad)
  std::string cursorShown;   // the bytes that show the cursor
  std::string cursorHidden;  // the bytes that hide it
  termios programModes{};    // the modes the program runs with
};

/// Takes SIGTSTP for the program unless it is ignored (a shell without job control leaves it
/// so, and so it stays): call on the main thread before curses starts and before any other
/// thread, so that curses leaves it alone. SIGTSTP is then held back in this thread (and in the
/// threads it starts) and taken by a watcher thread of its own, which writes and sets modes with
/// calls that are safe in a handler, so that the program stops at once wherever it is (a handler
/// does it where no thread can be had). Until `setStopRestore`, a stop is a plain stop; once it
/// is armed, a stop wakes the main thread's wait for a key with SIGIO, whose handler must be in
/// place (input_wakeup.h).
void installStopHandler();
/// From now on SIGTSTP leaves full-screen mode (when the program has the terminal: the leave
/// bytes on standard output, the start modes on standard input) and stops the program; SIGCONT
/// (every one, after a stop of any kind or none) sets the program's modes again and writes the
/// enter bytes and the cursor's, as last given to `setStopCursor`. A stop in the background
/// waits (SIGTTOU) until the program has the terminal again. A storm of stops and continues ends
/// with the program's modes in force while it runs, and with it running when the last signal
/// was a SIGCONT. `takeContinued` (input_wakeup.h) then says the screen must be drawn anew.
void setStopRestore(const FullScreenModes& modes);
/// Whether the cursor shows: call before the terminal is told, so that going on after a stop
/// never writes the other state.
void setStopCursor(bool shown);
/// Full-screen mode is over: SIGTSTP does again what it did before `installStopHandler`, held
/// back in the calling thread until `releaseStops`. Not within a `StopHold`.
void clearStopRestore();
/// Lets SIGTSTP in again after `clearStopRestore`: one that came meanwhile stops the program now.
void releaseStops();
/// Installs the handler of SIGCONT: it enters full-screen mode again (once `setStopRestore` has
/// been called) and marks that the screen must be drawn anew and that input may be waiting.
/// It does not restart interrupted calls, so a wait for a key wakes up.
void installContinueHandler();

/// Holds a stop back while curses sends a screen update, so that the bytes that leave
/// full-screen mode never land inside one of its sequences; the stop comes when the scope ends.
class StopHold final {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;

 private:
  bool locked_;  // the watcher's lock, else SIGTSTP held back
  sigset_t previous_{};
};

}  // namespace morvel
