// A CUPS destination as a job needs it, looked up on the program's own connection.
#pragma once

#include <cups/cups.h>

#include <string>

namespace morvel {

/// The destination `queue` (empty: the default destination) with its state, asked of the server
/// on `http` alone: never by a search of the network on a connection of libcups's own, as
/// cupsGetNamedDest does for a queue it does not find (or that a silent server did not
/// confirm). Needs libcups loaded.
class CupsDestination final {
 public:
  CupsDestination(http_t* http, const std::string& queue);
  ~CupsDestination();
  CupsDestination(const CupsDestination&) = delete;
  CupsDestination& operator=(const CupsDestination&) = delete;

  bool found() const { return dest_ != nullptr; }
  /// Why nothing was found: the server's answer, or the failure of a request that got none.
  ipp_status_t error() const { return error_; }
  /// For libcups's destination calls (cupsCopyDestInfo, cupsCreateDestJob ...); null when not
  /// found.
  cups_dest_t* dest() const { return dest_; }
  /// The IPP printer-state and the printer-state-reasons, comma-separated.
  int state() const { return state_; }
  const std::string& reasons() const { return reasons_; }

 private:
  /// The printer's attributes from a Get-Printer-Attributes request on `http`.
  void askPrinter(http_t* http, const char* name);

  cups_dest_t* dest_ = nullptr;
  ipp_status_t error_ = IPP_STATUS_OK;
  int state_ = 0;
  std::string reasons_;
};

/// True when `error` is the failure of a request that got no answer (the server could not be
/// reached or kept silent), not an answer of the server.
bool noAnswer(ipp_status_t error);

}  // namespace morvel
