// A connection of the program's own to the print server, on which it makes its IPP requests
// itself: one try each, every wait kept to the step's limit and ended by a termination signal.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string_view>

#include "host/printers/cups_wait.h"

namespace morvel {

/// How a request fared.
enum class CupsReply {
  Answered,  // an IPP answer with a successful status
  Silent,    // none: the server could not be reached, closed the connection, kept silent
             // for the wait's limit, or a termination signal ended the wait
  Refused,   // an answer, but not as asked: an HTTP status other than 200 (a redirect, a
             // request for credentials or for an upgrade, an error), bytes that are not HTTP
             // or IPP, or an IPP error status
};

/// An IPP message that libcups made, deleted with the message.
struct IppDelete {
  void operator()(ipp_t* message) const;
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

/// What the server said to a request.
struct CupsAnswer {
  CupsReply reply = CupsReply::Silent;
  /// The IPP status of an IPP answer (IPP_STATUS_OK ... or an error); else
  /// IPP_STATUS_ERROR_INTERNAL.
  ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
  IppMessage response;  // the IPP answer, when there was one
};

/// A connection to the server that CUPS_SERVER (or the client configuration) names, made with
/// libcups, with libcups's own password callback refusing (no prompt is ever written). Every
/// request is made here, not by libcups's request calls, which follow redirects, ask for
/// passwords and send credentials, upgrade to TLS and try again without end: a request is sent
/// once and its first answer taken. Each wait (the connect, a request going out, its answer)
/// keeps to the CupsWait given, which must outlive the connection.
class CupsConnection final {
 public:
  /// Connects; `ok()` is false when the server cannot be reached or does not accept within the
  /// wait, when a termination signal has arrived, and when libcups cannot be loaded.
  explicit CupsConnection(CupsWait& wait);
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  bool ok() const { return http_ != nullptr; }
  /// True when the connect failed because the server did not accept within the wait.
  bool timedOut() const { return timedOut_; }

  /// Sends `request` (kept by the caller) to `resource` and reads its answer. A termination
  /// signal cuts the request off at once.
  CupsAnswer exchange(ipp_t* request, const char* resource);

  /// Sends `request` to `resource` with a body to follow: `write` gives its bytes, `end` ends
  /// it, `answer` reads the server's answer. False when it could not be sent (a termination
  /// signal cuts it off at once). The body's own waits are never cut off by a signal before
  /// their last slice: what it carries is to be printed.
  bool open(ipp_t* request, const char* resource);
  bool write(std::string_view bytes);
  bool end();
  CupsAnswer answer();
  /// Shuts the connection down: a body not yet finished never reaches the server whole, so the
  /// server never takes it.
  void abandon();

  /// Sends `request` to `resource` on a new connection to the same address and leaves without
  /// waiting for the answer, within `budget` (the connect included) even after a termination
  /// signal: for a message the server is to act on whenever it reads it (a job's
  /// cancellation, which a stopped server still takes into its backlog). False when it could
  /// not be sent whole.
  bool postAside(ipp_t* request, const char* resource, std::chrono::milliseconds budget) const;

 private:
  /// Reconnects when the server closed the connection or said it would; false when it cannot.
  bool ready();
  static int keepWaiting(http_t* http, void* connection);

  CupsWait& wait_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
  bool gaveUp_ = false;   // the last wait ended by its limit or a signal
  bool reusable_ = true;  // the last answer left the connection for the next request
};

}  // namespace morvel
