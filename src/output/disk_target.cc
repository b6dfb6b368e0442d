#include "output/disk_target.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/error_condition.h"
#include "output/disk_chunks.h"

namespace morvel {

namespace {

static_assert(DiskTarget::BlockBytes % DiskTarget::RecordBytes == 0);
static_assert(DiskTarget::WriterBlockBytes % DiskTarget::RecordBytes == 0);

// Blanks for the margins, which are short.
constexpr std::array<char, 32> ShortBlanks = [] {
  std::array<char, 32> blanks{};
  blanks.fill(' ');
  return blanks;
}();

}  // namespace

DiskTarget::DiskTarget(std::unique_ptr<OutputFile> file, const char* writeOperation, Ending ending)
    : file_(std::move(file)),
      writeOperation_(writeOperation),
      ending_(ending),
      own_(newPageBlock(BlockBytes)),
      block_(own_.get()) {
  std::memset(own_.get(), 0, BlockBytes);
}

void DiskTarget::writeBlanks(int32_t count, const char* operation) {
  // Margins are short: one fixed-size copy of blanks is cheaper than a call to memset. The
  // bytes past `count` are overwritten by what follows or by the filler of close.
  if (count > 0 && static_cast<size_t>(count) <= ShortBlanks.size() &&
      used_ + ShortBlanks.size() < blockBytes_) {
    std::memcpy(block_ + used_, ShortBlanks.data(), ShortBlanks.size());
    used_ += static_cast<size_t>(count);
    return;
  }
  writeManyBlanks(count, operation);
}

void DiskTarget::writeManyBlanks(int32_t count, const char* operation) {
  if (!file_) throw ErrorCondition(cond::BadFileNumber, operation);
  for (; count > 0; count -= static_cast<int32_t>(ShortBlanks.size())) {
    append(ShortBlanks.data(), std::min(static_cast<size_t>(count), ShortBlanks.size()), operation);
  }
}

void DiskTarget::append(const char* data, size_t size, const char* operation) {
  if (!file_) throw ErrorCondition(cond::BadFileNumber, operation);
  // A full block stays until more bytes come, so the mark of close writes it out first.
  while (size > blockBytes_ - used_) {
    size_t room = blockBytes_ - used_;
    std::memcpy(block_ + used_, data, room);
    data += room;
    size -= room;
    used_ = blockBytes_;
    writeBlock(blockBytes_);
  }
  std::memcpy(block_ + used_, data, size);
  used_ += size;
}

void DiskTarget::writeBlock(size_t size) {
  try {
    if (writer_) {
      block_ = writer_->handOver(block_, size);
    } else {
      file_->write(block_, size);
      if (++ownBlocksWritten_ == OwnBlocks && size == BlockBytes) startWriter();
    }
  } catch (const ErrorCondition& condition) {
    // The host may have taken part of the block: keep the whole records that reached the
    // file, drop a torn one, and close it. A writer has done the cut itself.
    if (!writer_) {
      try {
        file_->truncateToMultipleOf(RecordBytes);
      } catch (const ErrorCondition&) {
        // The condition of the write is the one to report.
      }
    }
    drop();
    throw ErrorCondition(condition.code(), writeOperation_);
  }
  recordPhase_ = (recordPhase_ + size) % RecordBytes;
  used_ = 0;
}

void DiskTarget::finishWriter() {
  try {
    writer_->finish();
  } catch (const ErrorCondition& condition) {
    drop();
    throw ErrorCondition(condition.code(), writeOperation_);
  }
}

void DiskTarget::writeOut() {
  if (!file_) return;
  if (used_ > 0) writeBlock(used_);
  if (writer_) finishWriter();
}

void DiskTarget::startWriter() {
  // Only a file whose writes are sure to end is written behind: a stream into a pipe may wait
  // on its reader, which only the program's own thread may wait for.
  if (!file_->writesBehind()) return;
  writer_ = file_->writeBehind(WriterBlockBytes, WriterBlocks, RecordBytes);
  if (writer_) {
    block_ = writer_->firstBlock();
    blockBytes_ = WriterBlockBytes;
  }
}

WriteBehind* DiskTarget::writerForBlocks(bool startNow) {
  if (!file_) return nullptr;
  if (!writer_) {
    if (!startNow || !file_->writesBehind()) return nullptr;
    if (used_ > 0) writeBlock(used_);
    startWriter();
    return writer_.get();
  }
  if (used_ > 0) writeBlock(used_);
  return writer_.get();
}

std::unique_ptr<ChunkTarget> DiskTarget::chunkTarget(bool startNow, size_t blocks) {
  WriteBehind* writer = writerForBlocks(startNow);
  if (writer == nullptr) return nullptr;
  return std::make_unique<DiskChunks>(*this, *writer, blocks, writeOperation_);
}

void DiskTarget::failChunkWrite(const ErrorCondition& condition, const char* operation) {
  drop();
  throw ErrorCondition(condition.code(), operation);
}

std::unique_ptr<OutputFile> DiskTarget::release() {
  writer_.reset();
  block_ = own_.get();
  blockBytes_ = BlockBytes;
  used_ = BlockBytes;
  return std::move(file_);
}

void DiskTarget::drop() {
  const std::unique_ptr<OutputFile> file = release();
  try {
    file->close();
  } catch (const ErrorCondition&) {
    // Already failing; the first condition is the one reported.
  }
}

void DiskTarget::close(const char* operation) {
  if (!file_) return;
  if (ending_ == Ending::MarkAndFiller) {
    append(&EndMark, 1, operation);
    const size_t filler = (RecordBytes - (recordPhase_ + used_) % RecordBytes) % RecordBytes;
    if (used_ + filler > blockBytes_) writeBlock(used_);
    std::memset(block_ + used_, 0, filler);
    writeBlock(used_ + filler);
  } else if (used_ > 0) {
    writeBlock(used_);
  }
  if (writer_) {
    finishWriter();
  }
  const std::unique_ptr<OutputFile> file = release();
  try {
    file->close();
  } catch (const ErrorCondition& condition) {
    throw ErrorCondition(condition.code(), operation);
  }
}

}  // namespace morvel
