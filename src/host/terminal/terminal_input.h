// Keys from the terminal on a descriptor: its bytes read as they come and decoded.
#pragma once

#include <optional>
#include <vector>

#include "base/interfaces/clock.h"
#include "base/key.h"
#include "host/terminal/key_decoder.h"

namespace morvel {

/// Reads a terminal's input into a `KeyDecoder`. The poll stays off the kernel: SIGIO (O_ASYNC on
/// the descriptor) marks that input may be waiting, and only then is the descriptor read; without
/// SIGIO it is read at most every 5 ms.
class TerminalInput final {
 public:
  /// `clock` times the bytes and must outlive this.
  TerminalInput(int fd, Clock& clock) : fd_(fd), clock_(clock) {}
  ~TerminalInput() { stop(); }
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  /// Decodes with what terminfo names added, and asks for SIGIO on input.
  void start(std::vector<TerminfoKey> terminfo);
  /// The descriptor's flags as they were before `start`.
  void stop();
  /// Waits for the next key; nothing when a signal of `WakeOn::Keyboard` ended the wait first.
  /// Throws `TerminationSignal`; input that is ready but gives nothing, again and again, is a
  /// terminal that has gone away (SIGHUP).
  std::optional<Key> wait();
  /// The next key if one is waiting; without SIGIO or a held byte it makes no system call. A
  /// sequence begun (a lone Esc so far) is waited for until it is decided, at most the Esc delay.
  std::optional<Key> poll();
  /// True when `poll` can give nothing until a signal arrives: SIGIO says when input comes, and
  /// no byte is held. The poll after every heading of a job asks this first.
  bool idle() const { return async_ && keys_.empty(); }

 private:
  // Feeds what the descriptor holds to the decoder; false when the read failed or met the end.
  bool read();

  int fd_;
  Clock& clock_;
  KeyDecoder keys_;
  int savedFlags_ = -1;
  bool async_ = false;
  int64_t nextPollMicros_ = 0;
  int errorsInARow_ = 0;
};

}  // namespace morvel
