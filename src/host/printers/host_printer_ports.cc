#include "host/printers/host_printer_ports.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/printers/cups_printer.h"
#include "host/printers/path_printer.h"

namespace morvel {

namespace {

constexpr std::string_view CupsPrefix = "cups:";

std::unique_ptr<PrinterPort> configuredPort(std::string_view where) {
  if (where.starts_with(CupsPrefix)) {
    return std::make_unique<CupsPrinter>(std::string(where.substr(CupsPrefix.size())));
  }
  return PathPrinter::open(std::string(where));
}

}  // namespace

HostPrinterPorts::HostPrinterPorts() {
  constexpr const char* Variables[] = {"MORVEL_LPT1", "MORVEL_LPT2", "MORVEL_LPT3"};
  for (size_t i = 0; i < ports_.size(); ++i) {
    const char* where = std::getenv(Variables[i]);
    if (where != nullptr) {
      if (*where != '\0') ports_[i] = configuredPort(where);
    } else if (i == 0) {
      defaultUnasked_ = true;
    }
  }
}

HostPrinterPorts::~HostPrinterPorts() = default;

PrinterPort* HostPrinterPorts::port(int n) {
  if (n < 1 || n > 3) return nullptr;
  if (n == 1 && defaultUnasked_) {
    defaultUnasked_ = false;
    switch (CupsPrinter::defaultDestination()) {
      case CupsDefault::Present:
        ports_[0] = std::make_unique<CupsPrinter>("");
        break;
      case CupsDefault::Unanswered:
        // Whether there is a default is not known: LPT1 is the CUPS port, and its first job
        // reports the server's silence.
        ports_[0] = std::make_unique<CupsPrinter>("", PrinterStatus::TimeOut);
        break;
      case CupsDefault::Refused:
        // Likewise: its first job reports the answer that was not as asked.
        ports_[0] = std::make_unique<CupsPrinter>("", PrinterStatus::IoError);
        break;
      case CupsDefault::None:
        break;
    }
  }
  return ports_[n - 1].get();
}

}  // namespace morvel
