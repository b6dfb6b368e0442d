#include "outline/outline_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/byte_search.h"
#include "base/error_condition.h"
#include "base/text_limits.h"
#include "base/text_to_integer.h"

namespace morvel {

namespace {

constexpr const char* OpenOperation = "OutlineReader.open";
constexpr const char* AtEndOperation = "OutlineReader.atEnd";
constexpr const char* ReadLineOperation = "OutlineReader.readLine";
constexpr const char* NextHeadingOperation = "OutlineReader.nextHeading";

// The host is read in blocks of whole 128-byte records, large enough that a read call costs
// little per byte, small enough that memory stays bounded.
constexpr size_t BlockSize = 512 * 128;

constexpr char EndMark = 26;

// Bytes that an ordinary run of line text stops at.
constexpr std::array<bool, 256> StopsRun = [] {
  std::array<bool, 256> table{};
  table[0] = table['\n'] = table['\r'] = table[static_cast<unsigned char>(EndMark)] = true;
  return table;
}();

}  // namespace

struct OutlineReader::State {
  std::string name;
  FileSpec denoted;
  std::unique_ptr<InputFile> file;  // null for the keyboard
  FileIdentity identity;
  std::vector<char> block;
  size_t position = 0;
  size_t filled = 0;
  bool endOfData = false;
  std::string line;  // the latest line, its storage kept from line to line

  // Makes sure a byte is waiting unless the data has ended; false at the end of the data.
  bool haveByte(const char* operation) {
    while (position == filled) {
      if (endOfData) return false;
      size_t count = 0;
      try {
        count = file->read(block.data(), block.size());
      } catch (const ErrorCondition& failure) {
        throw ErrorCondition(failure.code(), operation);
      }
      position = 0;
      filled = count;
      if (count == 0) endOfData = true;
    }
    return true;
  }

  // The next byte other than 0 (the zeros before it dropped), not taken; -1 at the end of data.
  int peekVisible(const char* operation) {
    for (;;) {
      if (!haveByte(operation)) return -1;
      while (position < filled && block[position] == 0) ++position;
      if (position < filled) return static_cast<unsigned char>(block[position]);
    }
  }

  bool atEnd(const char* operation) { return !haveByte(operation) || block[position] == EndMark; }

  // The line rules. A byte 0 is dropped wherever it stands, so no rule ever sees it; the mark
  // 26 is never taken, so it ends every later line as well.
  void readLine(const char* operation) {
    line.clear();
    bool afterLineFeed = false;
    while (line.size() < MaxLineBytes) {
      int c = peekVisible(operation);
      if (c < 0 || c == EndMark) return;
      if (afterLineFeed) {
        if (c == '\n') {
          line.push_back('\n');
          ++position;
          continue;
        }
        afterLineFeed = false;
        if (c == '\r') {  // a carriage return right after line feeds stays in the line
          line.push_back('\r');
          ++position;
          continue;
        }
      }
      if (c == '\r') {
        ++position;
        if (peekVisible(operation) == '\n') ++position;
        return;
      }
      if (c == '\n') {
        line.push_back('\n');
        ++position;
        afterLineFeed = true;
        continue;
      }
      size_t start = position;
      size_t limit = std::min(filled, position + (MaxLineBytes - line.size()));
      while (position < limit) {
        // Eight bytes at a time up to the first control byte (every byte that stops a run is
        // one): the lowest flagged byte of the word is exactly the first byte below 32.
        if (std::endian::native == std::endian::little && position + 8 <= limit) {
          uint64_t word;
          std::memcpy(&word, block.data() + position, 8);
          uint64_t controls = (word - 0x2020202020202020u) & ~word & 0x8080808080808080u;
          if (controls == 0) {
            position += 8;
            continue;
          }
          position += static_cast<size_t>(std::countr_zero(controls)) / 8;
        }
        if (StopsRun[static_cast<unsigned char>(block[position])]) break;
        ++position;
      }
      line.append(block.data() + start, position - start);
    }
  }

  bool commonHeading(HeadingView& heading) {
    const char* const line = block.data() + position;
    const size_t left = filled - position;
    if (left == 0 || line[0] != '.') return false;
    // The line end must lie within the bytes read and leave the line short of the cut.
    const size_t scan = std::min(left, MaxLineBytes);
    size_t end = 0;
    for (;;) {
      end += findControlByte(line + end, scan - end);
      if (end == scan) return false;
      const char c = line[end];
      if (c == '\r') break;
      if (c == 0 || c == '\n' || c == EndMark) return false;
      ++end;  // another control byte is text
    }
    if (end + 1 == left || line[end + 1] != '\n' || end < 8) return false;
    const char tens = line[6];
    const char units = line[7];
    if (!isDigit(units) || (tens != ' ' && !isDigit(tens))) return false;
    heading.level = static_cast<int16_t>((tens == ' ' ? 0 : tens - '0') * 10 + (units - '0'));
    size_t text = 1;
    for (size_t at = 1; at + 1 < end; ++at) {
      if (line[at] == ' ' && line[at + 1] == ' ') {
        text = at + 2;
        break;
      }
    }
    heading.text = std::string_view(line + text, end - text);
    position += end + 2;
    return true;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
};

OutlineReader::OutlineReader(FileSystem& files, PrinterPorts& ports)
    : files_(files), ports_(ports) {}

OutlineReader::~OutlineReader() = default;

void OutlineReader::open(std::string_view name) {
  close();
  auto state = std::make_unique<State>();
  state->name = name;
  state->denoted = parseFileName(name, OpenOperation);
  switch (state->denoted.device) {
    case Device::Keyboard:
      state_ = std::move(state);
      return;
    case Device::Lpt1:
    case Device::Lpt2:
    case Device::Lpt3: {
      if (ports_.port(printerPortOf(state->denoted.device)) == nullptr) {
        throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
      }
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    }
    case Device::Screen:
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    case Device::Cassette:
    case Device::Com1:
    case Device::Com2:
      throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
    case Device::None:
      break;
  }

  std::string hostName = hostFileName(state->denoted, OpenOperation);
  try {
    state->file = files_.openRead(state->denoted.drive, hostName);
  } catch (const ErrorCondition& failure) {
    throw ErrorCondition(failure.code(), OpenOperation);
  }
  start(std::move(state));
}

void OutlineReader::openStream(std::unique_ptr<InputFile> stream, std::string_view name) {
  close();
  auto state = std::make_unique<State>();
  state->name = name;
  // A stream has no drive and name of its own: no target's name can be its.
  state->denoted.device = Device::Keyboard;
  state->file = std::move(stream);
  start(std::move(state));
}

void OutlineReader::start(std::unique_ptr<State> state) {
  state->identity = state->file->identity();
  state->block.resize(BlockSize);
  state->line.reserve(MaxLineBytes);
  state->haveByte(OpenOperation);  // the first record now, so that a failing disk fails the open
  state_ = std::move(state);
}

bool OutlineReader::atEnd() {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, AtEndOperation);
  if (!state_->file) throw ErrorCondition(cond::IllegalFunctionCall, AtEndOperation);
  return state_->atEnd(AtEndOperation);
}

std::string OutlineReader::readLine() {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, ReadLineOperation);
  if (!state_->file) throw ErrorCondition(cond::IllegalFunctionCall, ReadLineOperation);
  if (state_->atEnd(ReadLineOperation)) throw ErrorCondition(cond::InputPastEnd, ReadLineOperation);
  state_->readLine(ReadLineOperation);
  return state_->line;
}

bool OutlineReader::nextHeading(HeadingRecord& heading) {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, NextHeadingOperation);
  if (!state_->file) throw ErrorCondition(cond::IllegalFunctionCall, NextHeadingOperation);
  if (state_->atEnd(NextHeadingOperation)) return false;
  state_->readLine(NextHeadingOperation);
  std::string_view line = state_->line;
  if (line.empty() || line[0] != '.') return false;

  const int16_t level = textToInteger(line.size() > 6 ? line.substr(6, 2) : std::string_view());
  if (level < 0) throw ErrorCondition(cond::IllegalFunctionCall, NextHeadingOperation);

  size_t separator = line.find("  ");
  heading.level = level;
  heading.text.assign(separator == std::string_view::npos ? line.substr(1)
                                                          : line.substr(separator + 2));
  return true;
}

bool OutlineReader::nextCommonHeading(HeadingView& heading) {
  return state_ && state_->file && state_->commonHeading(heading);
}

void OutlineReader::close() { state_.reset(); }

bool OutlineReader::isOpen() const { return state_ != nullptr; }

OpenOutline OutlineReader::openedOutline() const {
  if (!state_) return OpenOutline{};
  return OpenOutline{true, state_->denoted, state_->identity, state_->name};
}

}  // namespace morvel
