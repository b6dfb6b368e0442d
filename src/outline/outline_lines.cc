#include "outline/outline_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte_search.h"
#include "base/error_condition.h"
#include "base/text_limits.h"

namespace morvel {

namespace {

// The host is read in blocks of whole 128-byte records, large enough that a read call costs
// little per byte, small enough that memory stays bounded.
constexpr size_t BlockSize = 512 * 128;
// Blocks read by the outline itself before a reader takes over, so that a short outline
// starts no thread; then the reader's blocks, larger, so that the two threads meet seldom.
constexpr size_t OwnBlocks = 4;
constexpr size_t ReaderBlocks = 3;
constexpr size_t ReaderBlockSize = 8192 * 128;

constexpr char EndMark = 26;

// A common heading's text lies in a block: its slack covers the text's.
static_assert(BlockReader::Slack >= TextSlack);

// Bytes that an ordinary run of line text stops at.
constexpr std::array<bool, 256> StopsRun = [] {
  std::array<bool, 256> table{};
  table[0] = table['\n'] = table['\r'] = table[static_cast<unsigned char>(EndMark)] = true;
  return table;
}();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

OutlineLines::OutlineLines(std::unique_ptr<InputFile> file) : file_(std::move(file)) {
  block_.resize(BlockSize + BlockReader::Slack);
  data_ = block_.data();
  line_.reserve(MaxLineBytes);
}

bool OutlineLines::haveByte(const char* operation) {
  while (position_ == filled_) {
    if (endOfData_) return false;
    readBlock(operation);
  }
  return true;
}

void OutlineLines::readBlock(const char* operation) {
  size_t count = 0;
  try {
    if (reader_) {
      data_ = reader_->next(count);
    } else {
      count = file_->read(block_.data(), BlockSize);
      if (count == BlockSize && ++ownBlocksRead_ == OwnBlocks && file_->readsAhead()) {
        // The bytes of this block stay in block_ while the reader reads on from here.
        reader_ = BlockReader::start(*file_, ReaderBlockSize, ReaderBlocks);
      }
    }
  } catch (const ErrorCondition& failure) {
    throw ErrorCondition(failure.code(), operation);
  }
  position_ = 0;
  filled_ = count;
  if (count == 0) endOfData_ = true;
}

int OutlineLines::peekVisible(const char* operation) {
  for (;;) {
    if (!haveByte(operation)) return -1;
    while (position_ < filled_ && data_[position_] == 0) ++position_;
    if (position_ < filled_) return static_cast<unsigned char>(data_[position_]);
  }
}

bool OutlineLines::atEnd(const char* operation) {
  return !haveByte(operation) || data_[position_] == EndMark;
}

// A byte 0 is dropped wherever it stands, so no rule ever sees it; the mark 26 is never taken,
// so it ends every later line as well.
void OutlineLines::readLine(const char* operation) {
  line_.clear();
  bool afterLineFeed = false;
  while (line_.size() < MaxLineBytes) {
    int c = peekVisible(operation);
    if (c < 0 || c == EndMark) return;
    if (afterLineFeed) {
      if (c == '\n') {
        line_.push_back('\n');
        ++position_;
        continue;
      }
      afterLineFeed = false;
      if (c == '\r') {  // a carriage return right after line feeds stays in the line
        line_.push_back('\r');
        ++position_;
        continue;
      }
    }
    if (c == '\r') {
      ++position_;
      if (peekVisible(operation) == '\n') ++position_;
      return;
    }
    if (c == '\n') {
      line_.push_back('\n');
      ++position_;
      afterLineFeed = true;
      continue;
    }
    size_t start = position_;
    size_t limit = std::min(filled_, position_ + (MaxLineBytes - line_.size()));
    while (position_ < limit) {
      // Eight bytes at a time up to the first control byte (every byte that stops a run is
      // one): the lowest flagged byte of the word is exactly the first byte below 32.
      if (std::endian::native == std::endian::little && position_ + 8 <= limit) {
        uint64_t word;
        std::memcpy(&word, data_ + position_, 8);
        uint64_t controls = (word - 0x2020202020202020u) & ~word & 0x8080808080808080u;
        if (controls == 0) {
          position_ += 8;
          continue;
        }
        position_ += static_cast<size_t>(std::countr_zero(controls)) / 8;
      }
      if (StopsRun[static_cast<unsigned char>(data_[position_])]) break;
      ++position_;
    }
    line_.append(data_ + start, position_ - start);
  }
}

bool OutlineLines::commonHeading(HeadingView& heading) {
  const char* const line = data_ + position_;
  const size_t left = filled_ - position_;
  if (left == 0 || line[0] != '.') return false;
  // The line end must lie within the bytes read and leave the line short of the cut.
  const size_t scan = std::min(left, MaxLineBytes);
  // The quick search may stop at a byte above 127; from there on the exact one.
  size_t end = findControlOrHighByte(line, scan);
  for (;;) {
    if (end == scan) return false;
    const char c = line[end];
    if (c == '\r') break;
    if (c == 0 || c == '\n' || c == EndMark) return false;
    ++end;  // another control byte, or one above 127, is text
    end += findControlByte(line + end, scan - end);
  }
  if (end + 1 == left || line[end + 1] != '\n' || end < 8) return false;
  const char tens = line[6];
  const char units = line[7];
  if (!isDigit(units) || (tens != ' ' && !isDigit(tens))) return false;
  heading.level = static_cast<int16_t>((tens == ' ' ? 0 : tens - '0') * 10 + (units - '0'));
  // The text follows the first two blanks after the line's first byte, else that byte.
  const size_t separator = findDoubleBlank(line + 1, end - 1);
  const size_t text = separator == end - 1 ? 1 : separator + 3;
  heading.text = std::string_view(line + text, end - text);
  position_ += end + 2;
  return true;
}

}  // namespace morvel
