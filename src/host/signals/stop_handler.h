// The handlers of SIGTSTP and SIGCONT in full-screen mode. SIGTSTP's is the fallback where no
// watcher thread can be had: it leaves full-screen mode and lets a SIGTSTP of its own in, the
// window for a SIGCONT to be lost then a few instructions wide. Only the rooms of the terminal's
// stop include this.
#pragma once

#include <atomic>

namespace morvel::terminal_stop {

/// Set while a stop is taken: whoever takes it enters full-screen mode again at its end.
extern std::atomic<int> stopping;
/// Set while the main thread sends a screen update: a SIGCONT then leaves the entering to the
/// end of it (`enterOwed`), so that its bytes never land inside one of curses' sequences.
extern std::atomic<int> holding;
extern std::atomic<int> enterOwed;

/// Makes `handler` SIGTSTP's action, with SIGCONT held back while it runs and calls restarted.
void setStopAction(void (*handler)(int));
/// Whether a SIGCONT is waiting to be let in.
bool continuePending();
/// SIGTSTP's handler: leaves full-screen mode (once armed), stops the program, and enters it
/// again when it goes on; nothing when a SIGCONT came after the SIGTSTP.
void onStop(int);
/// SIGCONT's handler: enters full-screen mode again unless a stop's taker will, or the main
/// thread's update is in the way, and marks that the screen must be drawn anew.
void onContinue(int);

}  // namespace morvel::terminal_stop
