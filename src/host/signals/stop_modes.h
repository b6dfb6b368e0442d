// The bytes and modes with which a stop leaves full-screen mode and a continue enters it again,
// kept and used where a signal handler can. Only the rooms of the terminal's stop include this;
// everyone else goes through terminal_stop.h.
#pragma once

#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

namespace morvel::terminal_stop {

/// A sequence kept where a handler can write it: no allocation, at most 256 bytes.
struct Bytes {
  char data[256];
  size_t length = 0;

  /// Keeps the first 256 bytes of `text`.
  void set(const std::string& text) {
    length = std::min(text.size(), sizeof data);
    std::memcpy(data, text.data(), length);
  }
};

/// What `setStopRestore` gave: the sequences that leave full-screen mode, enter it again and
/// show or hide the cursor, and the modes before the program started and while it runs.
extern Bytes leaveBytes;
extern Bytes enterBytes;
extern Bytes shownBytes;
extern Bytes hiddenBytes;
extern termios startModes;
extern termios programModes;
/// Shared by the handlers and the watcher (lock-free atomics are safe in a handler): whether
/// the sequences above are in force, and whether the cursor shows.
extern std::atomic<int> armed;
extern std::atomic<int> cursorShown;

/// Writes all of `bytes` to standard output, retrying an interrupted write; gives up on a
/// failing one.
void writeAll(const Bytes& bytes);
/// Sets `modes` on standard input, retrying an interrupted call; false when it fails.
bool setModes(const termios& modes);
/// Leaves full-screen mode (the leave bytes, the start modes) when the program has the terminal.
void leave();
/// Enters full-screen mode again: the program's modes first (in the background that waits for
/// the terminal), then the enter bytes and the cursor's.
void enter();
/// Marks that the screen must be drawn anew and that input may be waiting.
void markContinued();

}  // namespace morvel::terminal_stop
