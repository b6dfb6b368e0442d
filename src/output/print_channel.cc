#include "output/print_channel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/error_condition.h"

namespace morvel {

namespace {

constexpr const char* OpenOperation = "PrintChannel.open";
constexpr const char* WriteTextOperation = "PrintChannel.writeText";
constexpr const char* EndLineOperation = "PrintChannel.endLine";
constexpr const char* FormFeedOperation = "PrintChannel.writeFormFeed";
constexpr const char* CloseOperation = "PrintChannel.close";

constexpr int PrinterWidth = 80;
constexpr size_t RecordBytes = 128;
constexpr char EndOfFileMark = 26;

static_assert(PrintChannel::DiskBlockBytes % RecordBytes == 0);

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

// Blanks for the short margins of the disk path.
constexpr std::array<char, 32> ShortBlanks = [] {
  std::array<char, 32> blanks{};
  blanks.fill(' ');
  return blanks;
}();

}  // namespace

enum class PrintChannel::Kind { Closed, Printer, Screen, Disk };

struct PrintChannel::State {
  Kind kind = Kind::Closed;
  // Printer: the port and its index into portColumn_.
  PrinterPort* printer = nullptr;
  int port = 0;
  // The bytes of one text as the port receives them, reused from text to text.
  std::string portBytes;
  // Disk file: the block being filled and how much of it is used.
  std::unique_ptr<OutputFile> file;
  std::unique_ptr<char[]> block;
  size_t blockUsed = 0;
  // Blanks for writeBlanks, grown to the longest run asked for.
  std::string blanks;
};

PrintChannel::PrintChannel(FileSystem& files, PrinterPorts& ports, ScreenWriter& screen)
    : files_(files), ports_(ports), screen_(screen), state_(std::make_unique<State>()) {}

PrintChannel::~PrintChannel() {
  try {
    close();
  } catch (const ErrorCondition&) {
    // Nobody is left to report to; what reached the host stays there.
  }
}

bool PrintChannel::isOpen() const { return state_->kind != Kind::Closed; }

void PrintChannel::open(std::string_view target, const OpenOutline& outline) {
  close();
  State& state = *state_;
  FileSpec denoted = parseFileName(target, OpenOperation);
  switch (denoted.device) {
    case Device::Lpt1:
    case Device::Lpt2:
    case Device::Lpt3: {
      int index = denoted.device == Device::Lpt1 ? 0 : denoted.device == Device::Lpt2 ? 1 : 2;
      PrinterPort* printer = ports_.port(index + 1);
      if (printer == nullptr) throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
      printer->nameJob(outline.name);
      state.printer = printer;
      state.port = index;
      state.kind = Kind::Printer;
      return;
    }
    case Device::Screen:
      state.kind = Kind::Screen;
      return;
    case Device::Keyboard:
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    case Device::Cassette:
    case Device::Com1:
    case Device::Com2:
      throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
    case Device::None:
      break;
  }

  if (outline.isNamedBy(denoted)) throw ErrorCondition(cond::FileAlreadyOpen, OpenOperation);
  std::string hostName = hostFileName(denoted, OpenOperation);
  try {
    state.file = files_.create(denoted.drive, hostName, outline.identity);
  } catch (const ErrorCondition& condition) {
    throw ErrorCondition(condition.code(), OpenOperation);
  }
  if (!state.block) state.block = std::make_unique<char[]>(DiskBlockBytes);
  state.blockUsed = 0;
  state.kind = Kind::Disk;
}

// A disk file's column never ends a line, so it is not kept, and its bytes go straight into
// the block: this is the path every heading of a long job takes, so it stays a leaf and the
// other kinds go through the out-of-line steps.
void PrintChannel::writeText(std::string_view text) {
  State& state = *state_;
  if (state.kind == Kind::Disk && text.size() <= DiskBlockBytes - state.blockUsed) {
    std::memcpy(state.block.get() + state.blockUsed, text.data(), text.size());
    state.blockUsed += text.size();
    return;
  }
  writeBytes(text, WriteTextOperation);
}

void PrintChannel::writeBlanks(int32_t count) {
  State& state = *state_;
  // Margins are short: one fixed-size copy of blanks is cheaper than a call to memset. The
  // bytes past `count` are overwritten by what follows or by the filler of close.
  if (state.kind == Kind::Disk && count > 0 && static_cast<size_t>(count) <= ShortBlanks.size() &&
      state.blockUsed + ShortBlanks.size() <= DiskBlockBytes) {
    std::memcpy(state.block.get() + state.blockUsed, ShortBlanks.data(), ShortBlanks.size());
    state.blockUsed += static_cast<size_t>(count);
    return;
  }
  writeManyBlanks(count);
}

void PrintChannel::writeManyBlanks(int32_t count) {
  State& state = *state_;
  if (count <= 0) {
    writeBytes({}, WriteTextOperation);
    return;
  }
  if (state.kind == Kind::Disk && static_cast<size_t>(count) <= DiskBlockBytes - state.blockUsed) {
    std::memset(state.block.get() + state.blockUsed, ' ', static_cast<size_t>(count));
    state.blockUsed += static_cast<size_t>(count);
    return;
  }
  std::string& blanks = state.blanks;
  if (blanks.size() < static_cast<size_t>(count)) blanks.resize(count, ' ');
  writeBytes(std::string_view(blanks.data(), count), WriteTextOperation);
}

void PrintChannel::writeFormFeed() { writeBytes("\f", FormFeedOperation); }

void PrintChannel::endLine() {
  State& state = *state_;
  if (state.kind == Kind::Disk && state.blockUsed + 2 <= DiskBlockBytes) {
    state.block[state.blockUsed] = '\r';
    state.block[state.blockUsed + 1] = '\n';
    state.blockUsed += 2;
    return;
  }
  endLineElsewhere();
}

void PrintChannel::endLineElsewhere() {
  State& state = *state_;
  switch (state.kind) {
    case Kind::Closed:
      throw ErrorCondition(cond::BadFileNumber, EndLineOperation);
    case Kind::Printer:
      sendToPrinter("\r", EndLineOperation);
      return;
    case Kind::Screen:
      screen_.showLineEnd();
      return;
    case Kind::Disk:
      appendToDisk("\r\n", 2, EndLineOperation);
      return;
  }
}

void PrintChannel::writeBytes(std::string_view text, const char* operation) {
  State& state = *state_;
  if (state.kind == Kind::Closed) throw ErrorCondition(cond::BadFileNumber, operation);
  if (text.empty()) return;
  switch (state.kind) {
    case Kind::Closed:
      return;
    case Kind::Disk: {
      appendToDisk(text.data(), text.size(), operation);
      return;
    }
    case Kind::Printer: {
      int column = portColumn_[state.port];
      if (column != 0 && text.size() > static_cast<size_t>(PrinterWidth - column)) {
        sendToPrinter("\r", operation);
      }
      sendToPrinter(text, operation);
      return;
    }
    case Kind::Screen: {
      int used = screen_.columnsUsed();
      if (used != 0 && text.size() > static_cast<size_t>(std::max(0, screen_.width() - used))) {
        screen_.showLineEnd();
      }
      screen_.showBytes(text);
      return;
    }
  }
}

void PrintChannel::sendToPrinter(std::string_view text, const char* operation) {
  State& state = *state_;
  int& portColumn = portColumn_[state.port];
  std::string& bytes = state.portBytes;
  bytes.clear();
  int column = portColumn;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    bytes.push_back(ch);
    if (byte == 13) {
      bytes.push_back('\n');
      column = 0;
    } else if (byte >= 32 && ++column == PrinterWidth) {
      // The printer's own line end after its 80th column.
      bytes.append("\r\n");
      column = 0;
    }
  }
  size_t sent = 0;
  uint8_t status = state.printer->send(bytes, sent);
  int16_t code = printerCondition(status);
  if (code != 0 || sent < bytes.size()) {
    portColumn = columnAfter(portColumn, std::string_view(bytes).substr(0, sent));
    // A port that stops early without saying why has failed all the same.
    throw ErrorCondition(code != 0 ? code : cond::DeviceFault, operation);
  }
  portColumn = column;
}

void PrintChannel::appendToDisk(const char* data, size_t size, const char* operation) {
  State& state = *state_;
  // A full block stays until more bytes come, so the mark of close writes it out first.
  while (size > DiskBlockBytes - state.blockUsed) {
    size_t room = DiskBlockBytes - state.blockUsed;
    std::memcpy(state.block.get() + state.blockUsed, data, room);
    data += room;
    size -= room;
    state.blockUsed = DiskBlockBytes;
    writeDiskBlock(DiskBlockBytes, operation);
  }
  std::memcpy(state.block.get() + state.blockUsed, data, size);
  state.blockUsed += size;
}

void PrintChannel::writeDiskBlock(size_t size, const char* operation) {
  State& state = *state_;
  try {
    state.file->write(state.block.get(), size);
  } catch (const ErrorCondition& condition) {
    // The host may have taken part of the block: keep the whole records that reached the
    // file, drop a torn one, and close it.
    try {
      state.file->truncateToMultipleOf(RecordBytes);
    } catch (const ErrorCondition&) {
      // The condition of the write is the one to report.
    }
    dropDiskFile();
    throw ErrorCondition(condition.code(), operation);
  }
  state.blockUsed = 0;
}

void PrintChannel::dropDiskFile() {
  State& state = *state_;
  std::unique_ptr<OutputFile> file = std::move(state.file);
  state.kind = Kind::Closed;
  state.blockUsed = 0;
  try {
    file->close();
  } catch (const ErrorCondition&) {
    // Already failing; the first condition is the one reported.
  }
}

void PrintChannel::close() {
  State& state = *state_;
  switch (state.kind) {
    case Kind::Closed:
      return;
    case Kind::Screen:
      state.kind = Kind::Closed;
      return;
    case Kind::Printer: {
      PrinterPort* printer = state.printer;
      state.kind = Kind::Closed;
      state.printer = nullptr;
      printer->endJob();
      return;
    }
    case Kind::Disk: {
      appendToDisk(&EndOfFileMark, 1, CloseOperation);
      size_t whole = (state.blockUsed + RecordBytes - 1) / RecordBytes * RecordBytes;
      std::memset(state.block.get() + state.blockUsed, 0, whole - state.blockUsed);
      writeDiskBlock(whole, CloseOperation);
      std::unique_ptr<OutputFile> file = std::move(state.file);
      state.kind = Kind::Closed;
      try {
        file->close();
      } catch (const ErrorCondition& condition) {
        throw ErrorCondition(condition.code(), CloseOperation);
      }
      return;
    }
  }
}

}  // namespace morvel
