// The watcher thread of SIGTSTP: SIGTSTP stays held back in every other thread; the watcher sees
// it waiting (a signalfd that is polled, never read), leaves full-screen mode and lets the very
// same SIGTSTP in, so that a SIGCONT sent meanwhile is never lost. Only the rooms of the
// terminal's stop include this.
#pragma once

#include <signal.h>

#include <atomic>
#include <mutex>

namespace morvel::terminal_stop {

/// Held while curses sends an update and while a stop is taken.
extern std::mutex output;
/// Whether the watcher runs.
extern std::atomic<bool> watching;

/// The set of SIGTSTP alone.
sigset_t stopSet();
/// Starts the watcher and holds SIGTSTP back in the calling thread; false (nothing changed) when
/// the machine gives no thread or descriptor.
bool startWatcher();
/// Ends the watcher, when it runs, and closes its descriptors.
void endWatcher();

}  // namespace morvel::terminal_stop
