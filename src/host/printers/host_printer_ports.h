// The printer ports of this machine, as the environment configures them.
#pragma once

#include <array>
#include <memory>

#include "base/interfaces/printer_port.h"

namespace morvel {

/// LPT1 to LPT3 from MORVEL_LPT1 ... MORVEL_LPT3, read once at construction (program start):
/// "cups:" or "cups:NAME" is a CUPS destination, anything else a path opened for appending. A
/// port whose variable is unset or empty is absent, and so is a path that cannot be opened;
/// LPT1 without its variable is the default CUPS destination when CUPS has one. CUPS is not
/// touched at construction: whether that default exists is asked the first time LPT1 is, and
/// the answer holds for the rest of the run; a configured CUPS destination loads libcups when
/// its first job starts.
class HostPrinterPorts final : public PrinterPorts {
 public:
  /// Reads the variables and opens every path port.
  HostPrinterPorts();
  HostPrinterPorts(const HostPrinterPorts&) = delete;
  HostPrinterPorts& operator=(const HostPrinterPorts&) = delete;
  ~HostPrinterPorts() override;

  /// Port n (1 to 3), or nullptr when it is absent. The first call for LPT1 without its
  /// variable asks CUPS for its default destination (bounded as every wait on the server;
  /// throws TerminationSignal when a termination signal cuts it short).
  PrinterPort* port(int n) override;

 private:
  std::array<std::unique_ptr<PrinterPort>, 3> ports_;
  // LPT1 is unset and CUPS has not yet been asked for its default destination.
  bool defaultUnasked_ = false;
};

}  // namespace morvel
