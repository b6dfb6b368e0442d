// The marks that wake the key poll: input may be waiting, the screen was resized, the program
// went on after a stop.
#pragma once

namespace morvel {

/// Installs handlers for SIGIO, SIGWINCH and SIGCONT that mark "input may be waiting" (SIGWINCH
/// then runs the handler that was there before, that of curses; SIGCONT also marks that the
/// screen must be drawn anew and enters full-screen mode again: terminal_stop.h). SIGIO restarts
/// interrupted calls; SIGWINCH and SIGCONT do not, so a wait for a key wakes up at once.
void installInputWakeupHandlers();
/// Consumes the "input may be waiting" mark; true when it was set. A plain memory read.
bool takeInputWakeup();
/// Sets the mark again (more input may be buffered after a key was read).
void markInputWakeup();
/// Consumes the mark of a SIGCONT (the program was stopped and has gone on, and the terminal may
/// show anything); true when there was one.
bool takeContinued();
/// Consumes the mark of a SIGWINCH; true when there was one.
bool takeResized();

}  // namespace morvel
