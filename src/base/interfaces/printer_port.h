// Parallel printer ports as the program sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/interfaces/file_system.h"

namespace morvel {

/// Bits of the PC printer status byte.
namespace PrinterStatus {
inline constexpr uint8_t TimeOut = 0x01;
inline constexpr uint8_t IoError = 0x08;
inline constexpr uint8_t PaperOut = 0x20;
/// Selected and not busy: a printer that takes bytes.
inline constexpr uint8_t Ready = 0x90;
/// The bits after which a port stops sending.
inline constexpr uint8_t Failure = TimeOut | IoError;
}  // namespace PrinterStatus

/// One printer port that the machine has.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  /// Hands `bytes` to the printer in order, looking at the status after each; stops after the
  /// first byte whose status shows a time-out or an I/O error. `sent` receives how many bytes
  /// went out before the failing one (all of them when none failed). Returns the last status.
  virtual uint8_t send(std::string_view bytes, size_t& sent) = 0;
  /// The channel on this port has closed: a port that groups bytes into jobs finishes the job.
  virtual void endJob() = 0;
  /// Names the port's next job (`title` in code page 437 bytes) before its first byte; a port
  /// that keeps no queue of named jobs does nothing.
  virtual void nameJob(std::string_view title) { (void)title; }
  /// The host file the port writes into, so that the open outline is never its target; invalid
  /// for a port that writes into no file of its own (a print server).
  virtual FileIdentity identity() const { return {}; }
};

/// The ports LPT1 to LPT3.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  /// Port n (1 to 3), or nullptr when the machine lacks it (for the whole run).
  virtual PrinterPort* port(int n) = 0;
};

}  // namespace morvel
