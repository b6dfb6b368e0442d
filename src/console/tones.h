// The console's two tones on the terminal's speaker, and when the sounding one stops.
#pragma once

#include <cstdint>

#include "base/interfaces/clock.h"
#include "base/interfaces/terminal.h"

namespace morvel {

/// The 800 Hz beep and the 1000 Hz + 500 Hz error tone, given to the terminal and timed by the
/// clock, so that the console can wait for a tone still sounding. Never waits itself.
class Tones final {
 public:
  /// No tone sounding. `terminal` and `clock` must outlive the tones.
  Tones(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}
  Tones(const Tones&) = delete;
  Tones& operator=(const Tones&) = delete;

  /// The clock time at which the sounding tone stops (0, or a time gone by, when none sounds).
  int64_t endsAt() const { return ends_; }
  /// Starts the beep now, whatever still sounds (the caller waits for that first).
  void beep();
  /// Both halves of the error tone at once, unless a tone still sounds, which takes this one in.
  void errorTone();
  /// Cuts off a sounding tone.
  void silence();

 private:
  Terminal& terminal_;
  Clock& clock_;
  int64_t ends_ = 0;
};

}  // namespace morvel
