/*
 * Keeps the clock for one step of waiting on the print server. Until a termination signal is
 * pending, goOn() measures against the deadline that begin() sets; after that only the grace
 * counts, and begin() does not extend it.
 */
#include "host/printers/cups_wait.h"

#include <algorithm>
#include <cstdlib>

#include "host/signals/signals.h"

namespace morvel {

namespace {

std::chrono::milliseconds limitOfTheRun() {
  // Only the tests set this: they could not wait out the half minute in every case.
  const char* set = std::getenv("MORVEL_TEST_CUPS_WAIT_MS");
  if (set == nullptr || *set == '\0') return CupsWait::Limit;
  char* end = nullptr;
  const long millis = std::strtol(set, &end, 10);
  // "250" gives 250 ms, while "250ms", "0" and "-5" fall back to Limit.
  return *end == '\0' && millis > 0 ? std::chrono::milliseconds(millis) : CupsWait::Limit;
}

}  // namespace

CupsWait::CupsWait() : limit_(limitOfTheRun()), deadline_(Clock::now() + limit_) {}

void CupsWait::begin() { deadline_ = Clock::now() + limit_; }

bool CupsWait::goOn() {
  const auto now = Clock::now();
  if (pendingTermination() != 0) {
    // Set once and kept across steps, so repeated calls cannot renew the grace.
    if (!ending_) ending_ = now;
    return now - *ending_ < EndingGrace;
  }
  return now < deadline_;
}

std::chrono::milliseconds CupsWait::graceLeft() const {
  if (!ending_) return EndingGrace;
  const auto left =
      EndingGrace - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *ending_);
  return std::max(left, std::chrono::milliseconds(0));
}

int CupsWait::millisecondsLeft() const {
  if (pendingTermination() != 0) return 0;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace morvel
