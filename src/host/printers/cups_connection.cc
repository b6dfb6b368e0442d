#include "host/printers/cups_connection.h"

#include <sys/socket.h>

#include <optional>

#include "host/printers/cups_library.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

// libcups asks the callback again after every slice of a wait in which nothing came, so that a
// termination signal ends the wait at once rather than after the whole limit.
constexpr double WaitSliceSeconds = 0.04;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// Calls of the callback that follow each other about a slice apart belong to one wait; a longer
// gap means the server moved in between, and the next silence gets the whole limit again.
// Once a termination signal has arrived, a server that is finishing a job gets one slice more,
// so that a slow answer does not lose what was printed, and no wait outlasts the signal by
// more than two slices.
struct CupsConnection::Wait {
  SteadyClock::time_point start{};
  SteadyClock::time_point lastAsked{};
  std::optional<SteadyClock::time_point> ending;

  static int keepWaiting(http_t*, void* data) {
    Wait& wait = *static_cast<Wait*>(data);
    const auto now = SteadyClock::now();
    const auto slice = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(WaitSliceSeconds));
    if (pendingTermination() != 0) {
      if (!wait.ending) wait.ending = now;
      return now - *wait.ending < slice ? 1 : 0;
    }
    if (now - wait.lastAsked > 4 * slice) wait.start = now - slice;
    wait.lastAsked = now;
    return now - wait.start < Limit ? 1 : 0;
  }
};

CupsConnection::CupsConnection() {
  const CupsLibrary* cups = CupsLibrary::shared();
  if (cups == nullptr) return;
  // The connect looks at the flag between its polls and whenever a signal cuts one short.
  const int connectMillis = static_cast<int>(std::chrono::milliseconds(Limit).count());
  const auto start = SteadyClock::now();
  http_ = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                             cups->cupsEncryption(), 1, connectMillis, terminationCancelFlag());
  if (http_ == nullptr) {
    // A refused or missing server fails at once; one that never accepts, only at the limit.
    timedOut_ = SteadyClock::now() - start >= Limit / 2;
    return;
  }
  wait_ = std::make_unique<Wait>();
  cups->httpSetTimeout(http_, WaitSliceSeconds, &Wait::keepWaiting, wait_.get());
}

int CupsConnection::socket() const {
  return http_ != nullptr ? CupsLibrary::shared()->httpGetFd(http_) : -1;
}

CupsConnection::~CupsConnection() {
  if (http_ != nullptr) CupsLibrary::shared()->httpClose(http_);
}

}  // namespace morvel
