// A CUPS destination as a job needs it, looked up on the program's own connection.
#pragma once

#include <cups/cups.h>

#include <string>

#include "host/printers/cups_connection.h"

namespace morvel {

/// The destination `queue` with its state, asked of the server on `http` alone: never by a
/// search of the network on a connection of libcups's own, as cupsGetNamedDest does for a
/// queue it does not find. An empty `queue` is the default destination: LPDEST, or PRINTER
/// unless it is "lp", as libcups has it, else the server's default.
class CupsDestination final {
 public:
  CupsDestination(CupsConnection& http, const std::string& queue);

  /// Answered when the server told of the destination; else how the lookup failed (Refused
  /// with `status()` IPP_STATUS_ERROR_NOT_FOUND: no such destination, or no default).
  CupsReply reply() const { return reply_; }
  ipp_status_t status() const { return status_; }
  /// The destination's name and its URI, for the job's requests, and where to post them.
  const std::string& name() const { return name_; }
  const std::string& uri() const { return uri_; }
  const std::string& resource() const { return resource_; }
  /// The IPP printer-state and the printer-state-reasons, comma-separated.
  int state() const { return state_; }
  const std::string& reasons() const { return reasons_; }

 private:
  /// Takes the destination's attributes from the server's answer.
  void take(ipp_t* response, const std::string& asked);

  CupsReply reply_ = CupsReply::Silent;
  ipp_status_t status_ = IPP_STATUS_ERROR_INTERNAL;
  std::string name_;
  std::string uri_;
  std::string resource_;
  int state_ = 0;
  std::string reasons_;
};

/// A new request `operation` on the printer `printerUri` (none when null) with the requesting
/// user's name (the attributes' character set and language come with it).
ipp_t* newCupsRequest(ipp_op_t operation, const char* printerUri);

}  // namespace morvel
