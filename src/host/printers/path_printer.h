// A printer port whose bytes go to a host path: a printer device or any file.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/printer_port.h"

namespace morvel {

/// The PC status byte for a Linux printer's status as LPGETSTATUS reports it (the parallel
/// port's status lines, or a USB printer's port status, which has the same bits).
uint8_t pcStatusFromLpStatus(int lpStatus);

/// A path opened for appending when the program starts and kept open for the whole run, so the
/// file or device receives the bytes of every job in order. A failed write is an I/O error
/// (DeviceFault), with paper out (OutOfPaper) when it failed for lack of space; a write that has
/// not completed within the time-out is a time-out (DeviceTimeout). For a printer device the
/// device's own status bits count too.
class PathPrinter final : public PrinterPort {
 public:
  /// How long a write may wait for the path to take bytes before it is a time-out.
  static constexpr std::chrono::milliseconds DefaultTimeout{30000};

  /// Opens `path` for appending, creating a missing file; nullptr when it cannot be opened or a
  /// termination signal has arrived.
  static std::unique_ptr<PathPrinter> open(const std::string& path,
                                           std::chrono::milliseconds timeout = DefaultTimeout);
  PathPrinter(const PathPrinter&) = delete;
  PathPrinter& operator=(const PathPrinter&) = delete;
  ~PathPrinter() override;

  /// Writes `bytes`, waiting at most the time-out for the path to take each part. Throws
  /// `TerminationSignal` when SIGTERM or SIGHUP arrives while waiting.
  uint8_t send(std::string_view bytes, size_t& sent) override;
  /// Nothing to finish: the bytes went out as they came.
  void endJob() override;

  /// The file or device the path reached.
  FileIdentity identity() const override { return identity_; }

  /// True when the path is a device that reports a printer status of its own.
  bool readsDeviceStatus() const { return readsDeviceStatus_; }

 private:
  PathPrinter(int fd, FileIdentity identity, bool readsDeviceStatus, bool mayBreakPipe,
              std::chrono::milliseconds timeout);
  /// The device's status as a PC status byte (ready when it has none or cannot be asked).
  uint8_t status() const;

  int fd_;
  FileIdentity identity_;
  bool readsDeviceStatus_;
  bool mayBreakPipe_;
  std::chrono::milliseconds timeout_;
};

}  // namespace morvel
