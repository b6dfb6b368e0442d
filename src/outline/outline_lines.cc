#include "outline/outline_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/error_condition.h"
#include "base/format_facts.h"
#include "base/interfaces/termination.h"
#include "outline/heading_parse.h"

namespace morvel {

namespace {

// The host is read in blocks of whole 128-byte records, large enough that a read call costs
// little per byte, small enough that memory stays bounded.
constexpr size_t BlockSize = 512 * RecordBytes;
// Blocks read as asked for, by the reader or where none could be had by the outline itself
// (which then tries for a reader again); the reader's blocks after them are larger, so that
// the two threads meet seldom.
constexpr size_t OwnBlocks = 4;
constexpr size_t ReaderBlocks = 3;
constexpr size_t ReaderBlockSize = 8192 * RecordBytes;

// A common heading's text lies in a block: its slack covers the text's.
static_assert(ReadAhead::Slack >= TextSlack);

// Bytes that an ordinary run of line text stops at.
constexpr std::array<bool, 256> StopsRun = [] {
  std::array<bool, 256> table{};
  table[0] = table['\n'] = table['\r'] = table[static_cast<unsigned char>(EndMark)] = true;
  return table;
}();

}  // namespace

OutlineLines::OutlineLines(std::unique_ptr<InputFile> file) : file_(std::move(file)) {
  block_.resize(BlockSize + ReadAhead::Slack);
  data_ = block_.data();
  line_.reserve(MaxLineBytes);
}

OutlineLines::~OutlineLines() {
  reader_.reset();
  // A read left behind when the run began to end (a reader's, a chunk's) may still return into
  // the file: it stays open for the rest of the run, which is ending.
  if (hostTermination().readLeftBehind()) (void)file_.release();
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
    if (seekFirst_) {
      file_->seekTo(blockOffset_);
      seekFirst_ = false;
    }
    // A file that reads ahead is read by a reader from its first block on: this thread then
    // waits for the disk only in a wait that a termination signal ends (a stalled file system
    // may never answer). Its first blocks are read as this thread would read them, when
    // asked, so a short outline is read no further than it is printed. Where no reader can
    // be had, this thread reads for itself and tries again now and then.
    if (!reader_ && ownBlocksRead_ % OwnBlocks == 0 && file_->readsAhead()) {
      reader_ = file_->readAhead(ReaderBlockSize, ReaderBlocks, OwnBlocks, BlockSize);
    }
    if (reader_) {
      data_ = reader_->next(count);
    } else {
      count = file_->read(block_.data(), BlockSize);
      ++ownBlocksRead_;
    }
  } catch (const ErrorCondition& failure) {
    throw ErrorCondition(failure.code(), operation);
  }
  blockOffset_ += filled_;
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

InputFile* OutlineLines::fileAt(uint64_t& offset) {
  if (endOfData_ || !file_->readsAt()) return nullptr;
  offset = blockOffset_ + position_;
  // Until the caller says where to go on, the outline stands where it was.
  resumeAt(offset);
  return file_.get();
}

void OutlineLines::resumeAt(uint64_t offset) {
  reader_.reset();
  data_ = block_.data();
  blockOffset_ = offset;
  position_ = filled_ = 0;
  ownBlocksRead_ = 0;
  endOfData_ = false;
  seekFirst_ = true;
}

bool OutlineLines::commonHeading(HeadingView& heading) {
  const size_t taken = takeCommonHeading(data_ + position_, filled_ - position_, heading);
  position_ += taken;
  return taken != 0;
}

}  // namespace morvel
