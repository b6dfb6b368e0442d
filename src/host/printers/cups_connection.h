// A connection of the program's own to the print server, whose every wait keeps to a limit and
// ends once a termination signal has arrived.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>

namespace morvel {

/// A connection to the server that CUPS_SERVER (or the client configuration) names, made with
/// libcups. The connect and every later wait on the server (for a request to go out or for its
/// answer) give up after `Limit` without progress, and within two slices of 40 ms once a
/// termination signal has arrived; libcups's calls on it then fail, as for a
/// server that cannot be reached.
class CupsConnection final {
 public:
  /// How long the server may keep silent before it counts as unreachable.
  static constexpr std::chrono::seconds Limit{30};

  /// Connects; `ok()` is false when the server cannot be reached or does not accept within
  /// the limit, when a termination signal has arrived, and when libcups cannot be loaded.
  CupsConnection();
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  bool ok() const { return http_ != nullptr; }
  /// True when the connect failed because the server did not accept within the limit.
  bool timedOut() const { return timedOut_; }
  /// The connection for libcups's calls. Each wait on it gets the whole limit again.
  http_t* get() const { return http_; }
  /// Its socket, for a TerminationShutdown around requests whose end a termination signal
  /// may cut off (any before a job's document is open).
  int socket() const;

 private:
  struct Wait;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
  std::unique_ptr<Wait> wait_;  // the time-out callback's data, as long as the connection lives
};

}  // namespace morvel
