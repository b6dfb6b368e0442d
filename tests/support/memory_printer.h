// In-memory printer ports for unit tests: each port records what it received, and its status
// can be scripted byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/printer_port.h"

namespace morvel::testing {

class MemoryPrinterPort final : public PrinterPort {
 public:
  /// Every byte that went out, over all jobs, in order (a failing byte is not among them).
  std::string received;
  /// The status after the byte with this index (counted over all bytes ever handed over);
  /// bytes without an entry get 0x90 (selected, not busy).
  std::map<size_t, uint8_t> statusAt;
  size_t sendCalls = 0;
  size_t jobsEnded = 0;
  /// The names given to jobs, in order.
  std::vector<std::string> jobNames;
  /// The host file the port writes into (none unless the test gives one).
  FileIdentity file;

  uint8_t send(std::string_view bytes, size_t& sent) override {
    ++sendCalls;
    uint8_t status = PrinterStatus::Ready;
    for (sent = 0; sent < bytes.size(); ++sent) {
      auto scripted = statusAt.find(handedOver_++);
      status = scripted == statusAt.end() ? PrinterStatus::Ready : scripted->second;
      if (status & PrinterStatus::Failure) return status;
      received.push_back(bytes[sent]);
    }
    return status;
  }
  void endJob() override { ++jobsEnded; }
  void nameJob(std::string_view title) override { jobNames.emplace_back(title); }
  FileIdentity identity() const override { return file; }

 private:
  size_t handedOver_ = 0;
};

/// LPT1 to LPT3, each present or absent as the test chooses.
class MemoryPrinterPorts final : public PrinterPorts {
 public:
  /// Ports 1 to `count` exist.
  explicit MemoryPrinterPorts(int count = 3)
      : MemoryPrinterPorts({count >= 1, count >= 2, count >= 3}) {}
  /// Port n exists where `present[n - 1]` is set.
  explicit MemoryPrinterPorts(std::array<bool, 3> present) {
    for (int n = 0; n < 3; ++n) {
      if (present[n]) ports_[n] = std::make_unique<MemoryPrinterPort>();
    }
  }
  PrinterPort* port(int n) override { return printer(n); }
  /// The fake behind port n (1 to 3), or nullptr when absent.
  MemoryPrinterPort* printer(int n) { return n >= 1 && n <= 3 ? ports_[n - 1].get() : nullptr; }

 private:
  std::array<std::unique_ptr<MemoryPrinterPort>, 3> ports_;
};

}  // namespace morvel::testing
