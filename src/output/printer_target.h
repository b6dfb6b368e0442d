// A printer port as a print target.
#pragma once

#include <string>
#include <string_view>

#include "base/interfaces/printer_port.h"
#include "output/print_target.h"

namespace morvel {

/// The bytes a printer port receives: every 13 followed by 10, and a line end of the printer's
/// own after its 80th column. Conditions come from the port's status: OutOfPaper, DeviceFault
/// (an I/O error, or a port that stopped without saying why) and DeviceTimeout.
class PrinterTarget final : public PrintTarget {
 public:
  /// Columns of a printer line.
  static constexpr int Width = 80;

  /// `column` is the port's column (0 in column 1), which the channel keeps from job to job.
  PrinterTarget(PrinterPort& port, int& column) : port_(port), column_(column) {}
  PrinterTarget(const PrinterTarget&) = delete;
  PrinterTarget& operator=(const PrinterTarget&) = delete;

  void writeText(std::string_view text, const char* operation) override;
  /// A carriage return, which the port receives as 13 10.
  void endLine(const char* operation) override;
  /// Ends the port's job.
  void close(const char* operation) override;

 private:
  void send(std::string_view text, const char* operation);

  PrinterPort& port_;
  int& column_;
  std::string bytes_;  // one text as the port receives it, reused from text to text
};

}  // namespace morvel
