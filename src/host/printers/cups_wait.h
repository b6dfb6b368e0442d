// One wait on the print server, however many connections it takes.
#pragma once

#include <chrono>
#include <optional>

namespace morvel {

/// The time the program may wait on the server for one step of a job (its start, a chunk of
/// its document, its end) or for the default destination: one limit for the whole step,
/// shared by every connection the step uses, so that a server that keeps silent is given up
/// after the limit in all. A termination signal ends every wait once the ending's grace
/// (EndingGrace) has passed since a wait first saw it: a server finishing a job may answer in
/// it.
class CupsWait final {
 public:
  using Clock = std::chrono::steady_clock;

  /// How long the server may keep silent before it counts as unreachable.
  static constexpr std::chrono::milliseconds Limit{30000};
  /// How often a wait looks at the clock and at the termination flag.
  static constexpr std::chrono::milliseconds Slice{40};

  /// A wait whose first step begins now. Its limit is `Limit`, or, for the tests of the limit,
  /// the milliseconds that MORVEL_TEST_CUPS_WAIT_MS names.
  CupsWait();

  /// A new step begins now: it gets the whole limit.
  void begin();
  /// True while the step may go on waiting (asked after every slice without progress).
  bool goOn();
  /// What is left of the step's limit, in milliseconds: 0 once it has passed or a termination
  /// signal has arrived.
  int millisecondsLeft() const;
  /// Once a termination signal has arrived, what is left of the ending's grace (all of it
  /// when no wait has seen the signal yet); before it, the grace whole.
  std::chrono::milliseconds graceLeft() const;

 private:
  std::chrono::milliseconds limit_;
  Clock::time_point deadline_;
  std::optional<Clock::time_point> ending_;  // when a wait first saw the termination signal
};

}  // namespace morvel
