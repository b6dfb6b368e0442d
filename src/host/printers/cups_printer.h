// A printer port whose jobs go to a CUPS destination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/printer_port.h"
#include "host/printers/cups_job.h"
#include "host/printers/cups_wait.h"

namespace morvel {

/// The printer state CUPS reports, as the PC status byte: media-empty is paper out with an I/O
/// error; stopped, offline or any other error is an I/O error; else ready.
uint8_t pcStatusFromCupsState(int printerState, std::string_view stateReasons);

/// What CUPS says of its default destination.
enum class CupsDefault {
  None,        // no server, no libcups, or a server that has no default destination
  Present,     // a default destination
  Unanswered,  // a server that did not answer within the limit
  Refused,     // a server that answered, but not as asked
};

/// A CUPS queue (or the default destination) through libcups. Each print job on the port is one
/// CUPS job, created at its first byte and finished by `endJob`: a text/plain document of the
/// port's bytes with code page 437 turned into UTF-8 and the control codes but line ends, form
/// feeds and tabs written as their glyphs, the job and its document both called by the name
/// `nameJob` gave (in UTF-8). The bytes are gathered and streamed to the server in chunks; the
/// printer's state is asked when the job starts and before each chunk. Every step of a job
/// keeps to CupsWait's limit; a server that cannot be reached or does not answer within it is
/// a time-out, and so is a libcups that cannot be loaded: the library is loaded when the first
/// job starts (or the default destination is first asked for), never before. A server that
/// answers, but not as asked, is an I/O error at once. A job that fails is cancelled on the
/// server (CupsJob). A wait that a termination signal cuts short throws TerminationSignal.
class CupsPrinter final : public PrinterPort {
 public:
  /// How many bytes of the document go to the server at a time.
  static constexpr size_t ChunkBytes = 64 * 1024;

  /// `queue` names the destination; empty for the default destination. `firstStatus`, when
  /// not 0: the server has just been asked and did not answer as it should, which the first
  /// job reports at once with this status.
  explicit CupsPrinter(std::string queue, uint8_t firstStatus = 0);
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;
  /// Finishes a job still in progress.
  ~CupsPrinter() override;

  /// Gathers `bytes` for the job, starting it at its first byte; the printer's state decides the
  /// status (a time-out when the server cannot be reached, and then nothing is sent).
  uint8_t send(std::string_view bytes, size_t& sent) override;
  /// Finishes the job holding every byte sent so far; does nothing when no job was started.
  void endJob() override;
  /// The title and document name of the jobs from now on.
  void nameJob(std::string_view title) override;

  /// Asks the server for its default destination. Throws TerminationSignal when a termination
  /// signal has cut the wait short.
  static CupsDefault defaultDestination();

 private:
  std::string queue_;
  std::string title_ = "MORVEL";  // until a job is named
  uint8_t firstStatus_;
  CupsWait wait_;  // before the job, which waits with it
  std::unique_ptr<CupsJob> job_;
  std::string gathered_;  // document text not yet handed to the server
};

}  // namespace morvel
