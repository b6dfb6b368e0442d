// The print channel under random jobs of texts, blanks, line ends and form feeds, to a disk file
// or a printer port, now and then with a disk that fills or a printer that fails. What reaches
// the file or the port must be exactly what the byte rules give: on a printer CR LF line ends,
// the fit rule, the automatic line end after the 80th column and a column that lives on from one
// job to the next; on a disk the bytes as written, then the mark 26 and zero filler to whole
// 128-byte records. A failure must raise its condition, and a disk that fills keeps the whole
// records written before it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/interfaces/printer_port.h"
#include "output/print_channel.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"

namespace {

using morvel::ErrorCondition;
namespace cond = morvel::cond;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

int16_t printerCondition(uint8_t status) {
  if (status & morvel::PrinterStatus::IoError) {
    return (status & morvel::PrinterStatus::PaperOut) ? cond::OutOfPaper : cond::DeviceFault;
  }
  return (status & morvel::PrinterStatus::TimeOut) ? cond::DeviceTimeout : 0;
}

// A printer port by the byte rules.
struct PrinterModel {
  std::string received;
  int column = 0;
  size_t handedOver = 0;
  std::map<size_t, uint8_t> statusAt;  // scripted statuses, by the index of the byte
  int16_t condition = 0;

  bool hand(char byte) {
    size_t index = handedOver++;
    auto scripted = statusAt.find(index);
    if (scripted != statusAt.end()) {
      condition = printerCondition(scripted->second);
      if (condition != 0) return false;
    }
    received += byte;
    return true;
  }
  bool send(char byte) {
    if (!hand(byte) || (byte == 13 && !hand(10))) return false;
    auto code = static_cast<unsigned char>(byte);
    if (code == 13) {
      column = 0;
    } else if (code >= 32 && ++column == 80) {
      if (!hand(13) || !hand(10)) return false;
      column = 0;
    }
    return true;
  }
  bool text(std::string_view bytes) {
    if (column != 0 && bytes.size() > static_cast<size_t>(80 - column) && !send(13)) return false;
    for (char byte : bytes) {
      if (!send(byte)) return false;
    }
    return true;
  }
};

std::string closedDiskFile(std::string bytes) {
  bytes += '\x1a';
  bytes.append((128 - bytes.size() % 128) % 128, '\0');
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  morvel::testing::MemoryFileSystem files;
  morvel::testing::MemoryPrinterPorts ports(3);
  morvel::testing::RecordingScreen screen;
  morvel::PrintChannel channel(files, ports, screen);
  PrinterModel printers[2];

  try {
    channel.writeText("x");
    fail("writing to a channel that is not open");
  } catch (const ErrorCondition& condition) {
    if (condition.code() != cond::BadFileNumber) fail("not condition 52 on a closed channel");
  }

  for (int job = 0; job < 4 && in.remaining_bytes() > 0; ++job) {
    const int target = in.ConsumeIntegralInRange<int>(0, 2);
    const bool disk = target == 0;
    PrinterModel* printer = disk ? nullptr : &printers[target - 1];
    std::optional<size_t> diskLimit;
    if (disk && in.ConsumeIntegralInRange<int>(0, 3) == 0) {
      diskLimit = in.ConsumeIntegralInRange<size_t>(0, 70000);
      files.writeFailsAt = {*diskLimit, cond::DiskFull};
    } else {
      files.writeFailsAt.reset();
    }
    if (printer && in.ConsumeIntegralInRange<int>(0, 3) == 0) {
      static constexpr uint8_t Statuses[] = {0x28, 0x08, 0x01, 0x20, 0x09, 0x21};
      size_t at = printer->handedOver + in.ConsumeIntegralInRange<size_t>(0, 400);
      uint8_t status = Statuses[in.ConsumeIntegralInRange<size_t>(0, sizeof Statuses - 1)];
      printer->statusAt[at] = status;
      ports.printer(target)->statusAt[at] = status;
    }

    channel.open(disk ? "out.txt" : target == 1 ? "LPT1:" : "lpt2:", morvel::OpenOutline{});
    std::string stream;  // what the disk file must receive
    int16_t expected = 0;
    int16_t raised = 0;
    try {
      for (int op = 0; op < 64 && in.remaining_bytes() > 0; ++op) {
        std::string text;
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
          case 0:
          case 1:
            text = in.ConsumeRandomLengthString(120);
            if (printer && !printer->text(text)) expected = printer->condition;
            stream += text;
            channel.writeText(text);
            break;
          case 2: {
            // Now and then enough blanks to fill a whole block of the disk buffer.
            int32_t count = in.ConsumeIntegralInRange<int>(0, 7) != 0
                                ? in.ConsumeIntegralInRange<int32_t>(0, 90)
                                : in.ConsumeIntegralInRange<int32_t>(0, 70000);
            text.assign(static_cast<size_t>(count), ' ');
            if (printer && !printer->text(text)) expected = printer->condition;
            stream += text;
            channel.writeBlanks(count);
            break;
          }
          case 3:
            if (printer && !printer->send(13)) expected = printer->condition;
            stream += "\r\n";
            channel.endLine();
            break;
          case 4:
            if (printer && !printer->text("\f")) expected = printer->condition;
            stream += '\f';
            channel.writeFormFeed();
            break;
        }
        if (expected != 0) fail("the printer failed without a condition");
      }
      channel.close();
    } catch (const ErrorCondition& condition) {
      raised = condition.code();
    }

    if (printer) {
      if (raised != expected) fail("the printer's condition differs");
      if (ports.printer(target)->received != printers[0].received && target == 1)
        fail("LPT1 received other bytes");
      if (ports.printer(target)->received != printers[1].received && target == 2)
        fail("LPT2 received other bytes");
      if (raised != 0) return 0;  // the program ends here
      continue;
    }
    std::string whole = closedDiskFile(stream);
    std::optional<std::string> file = files.contents(0, "out.txt");
    if (!file) fail("no disk file");
    if (!diskLimit || whole.size() <= *diskLimit) {
      if (raised != 0) fail("a condition from a disk with room");
      if (*file != whole) fail("the disk file differs");
      continue;
    }
    if (raised != cond::DiskFull) fail("a full disk without condition 61");
    if (channel.isOpen()) fail("still open after the disk filled");
    if (*file != whole.substr(0, *diskLimit / 128 * 128))
      fail("not the whole records before the failure");
    return 0;
  }
  return 0;
}
