#include "output/printer_target.h"

#include "base/error_condition.h"
#include "base/fit_rule.h"

namespace morvel {

namespace {

// The condition a printer status byte stands for, or 0 when it shows no failure.
int16_t printerCondition(uint8_t status) {
  if (status & PrinterStatus::IoError) {
    return (status & PrinterStatus::PaperOut) ? cond::OutOfPaper : cond::DeviceFault;
  }
  if (status & PrinterStatus::TimeOut) return cond::DeviceTimeout;
  return 0;
}

// The column after the port has received `bytes` (line ends already expanded).
int columnAfter(int column, std::string_view bytes) {
  for (char ch : bytes) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte == 13) {
      column = 0;
    } else if (byte >= 32) {
      ++column;
    }
  }
  return column;
}

}  // namespace

void PrinterTarget::writeText(std::string_view text, const char* operation) {
  if (text.empty()) return;
  if (needsLineEndFirst(text.size(), column_, Width)) send("\r", operation);
  send(text, operation);
}

void PrinterTarget::endLine(const char* operation) { send("\r", operation); }

void PrinterTarget::close(const char*) { port_.endJob(); }

void PrinterTarget::send(std::string_view text, const char* operation) {
  bytes_.clear();
  int column = column_;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    bytes_.push_back(ch);
    if (byte == 13) {
      bytes_.push_back('\n');
      column = 0;
    } else if (byte >= 32 && ++column == Width) {
      // The printer's own line end after its 80th column.
      bytes_.append("\r\n");
      column = 0;
    }
  }
  size_t sent = 0;
  uint8_t status = port_.send(bytes_, sent);
  int16_t code = printerCondition(status);
  if (code != 0 || sent < bytes_.size()) {
    column_ = columnAfter(column_, std::string_view(bytes_).substr(0, sent));
    // A port that stops early without saying why has failed all the same.
    throw ErrorCondition(code != 0 ? code : cond::DeviceFault, operation);
  }
  column_ = column;
}

}  // namespace morvel
