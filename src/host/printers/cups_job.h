// One job on a CUPS destination, from its creation to its end or its cancellation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/printer_port.h"
#include "host/printers/cups_connection.h"
#include "host/printers/cups_destination.h"
#include "host/printers/cups_wait.h"

namespace morvel {

/// A CUPS job whose text/plain document streams to the server on a connection of its own,
/// while the printer's state is asked on another. Each call is one step of the CupsWait given
/// (which must outlive the job). A job that fails is cancelled: its document is cut off, never
/// finished, and the server is told to cancel the job, so that nothing of it is printed after
/// its failure was reported.
class CupsJob final {
 public:
  /// Connects, looks the destination `queue` up (empty: the default), checks its state,
  /// creates the job called `title` and opens its document of the same name. `status()` says
  /// how that went; a job that failed is cancelled before this returns.
  CupsJob(CupsWait& wait, const std::string& queue, const std::string& title);
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;
  /// Cancels a job whose document is still open.
  ~CupsJob();

  /// The printer's status: Ready (with a warning bit, if any) while the job goes on; a
  /// failure once it has failed.
  uint8_t status() const { return status_; }

  /// Asks the printer's state, then hands `text` to the server. Returns the status.
  uint8_t write(std::string_view text);
  /// Hands `text` to the server and finishes the document (what reached the server is
  /// printed); cancels the job when the document could not be finished.
  void finish(std::string_view text);

 private:
  /// Cancels the job; returns `status`.
  uint8_t fail(uint8_t status);

  CupsWait& wait_;
  std::unique_ptr<CupsConnection> document_;          // carries the document
  std::unique_ptr<CupsConnection> statusConnection_;  // asks the printer's state meanwhile
  std::unique_ptr<CupsDestination> dest_;
  int id_ = 0;
  bool open_ = false;  // the document is open on the server
  uint8_t status_ = PrinterStatus::TimeOut;
};

/// The PC status of a request that failed with `reply`: no answer is a time-out, an answer not
/// as asked an I/O error.
uint8_t statusOfFailed(CupsReply reply);

}  // namespace morvel
