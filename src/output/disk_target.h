// A disk file as a print target.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/error_condition.h"
#include "base/format_facts.h"
#include "base/interfaces/file_system.h"
#include "base/interfaces/write_behind.h"
#include "base/page_block.h"
#include "outline/layout/text_output.h"
#include "output/chunk_target.h"
#include "output/print_target.h"

namespace morvel {

/// A new disk file in 128-byte records: line ends as 13 10, no fit rule (its column never ends
/// a line), and on `close` the mark 26 and zero filler to a whole record. Bytes reach the host
/// in blocks of whole records. A failed write (DiskFull, DiskWriteProtect, DiskNotReady,
/// DiskMediaError) leaves the whole records that reached the file, drops a torn one and closes
/// the file; the target is then no longer open. Past its first blocks, a long job to a file
/// that writes behind hands its blocks to its `WriteBehind`, so that formatting and writing
/// overlap: a failed write is then raised by the next block's hand-over or by `close`, and
/// `close` waits for every block. A short job writes as it goes, so it meets a full disk in
/// the write that fills it. Whichever call hands a block to the host (a heading's text, a line
/// end, the form feed, the close), a failed write is raised from `writeOperation`: how many
/// records go to the host at once is the target's own affair, so the report is the same on
/// every path and in every run.
class DiskTarget final : public PrintTarget {
 public:
  /// The bytes of one of the target's own blocks; only the last block, written on `close`, is
  /// shorter.
  static constexpr size_t BlockBytes = 64 * 1024;
  static constexpr size_t RecordBytes = morvel::RecordBytes;
  /// Blocks written by the target itself before a writer takes over.
  static constexpr size_t OwnBlocks = 4;
  /// Blocks a writer fills and writes in turn, and their size: larger than the target's own,
  /// so that the two threads meet seldom.
  static constexpr size_t WriterBlocks = 3;
  static constexpr size_t WriterBlockBytes = 1024 * 1024;

  /// What `close` writes after the bytes printed.
  enum class Ending {
    MarkAndFiller,  // a disk file: the mark 26 and zero filler to a whole record
    Nothing,        // a stream (standard output): the bytes printed and nothing more
  };

  /// A failed write of `file` is raised from `writeOperation` (a string literal).
  DiskTarget(std::unique_ptr<OutputFile> file, const char* writeOperation,
             Ending ending = Ending::MarkAndFiller);
  DiskTarget(const DiskTarget&) = delete;
  DiskTarget& operator=(const DiskTarget&) = delete;

  // Every heading of a long job comes this way, so the usual case, a text that fits in the
  // block, is a copy here; the rest goes through the out-of-line steps.
  void writeText(std::string_view text, const char* operation) override {
    if (text.size() < blockBytes_ - used_) {
      std::memcpy(block_ + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    append(text.data(), text.size(), operation);
  }
  void writeBlanks(int32_t count, const char* operation) override;
  void endLine(const char* operation) override {
    if (used_ + 2 < blockBytes_) {
      block_[used_] = '\r';
      block_[used_ + 1] = '\n';
      used_ += 2;
      return;
    }
    append("\r\n", 2, operation);
  }
  /// The free room of the block, where a heading may be written in place; none once the file
  /// has been dropped. `commitSpan` takes what was written there, which must leave room behind
  /// it (a full block is written out by the next write, as `append` leaves it).
  OutputSpan freeSpan() { return OutputSpan{block_ + used_, block_ + blockBytes_}; }
  void commitSpan(const OutputSpan& span) { used_ = static_cast<size_t>(span.next - block_); }
  /// The writer (writerForBlocks) as a job's chunk target, with blocks for `blocks` chunks;
  /// nullptr where writerForBlocks gives none. Raises as a write does.
  std::unique_ptr<ChunkTarget> chunkTarget(bool startNow, size_t blocks);
  /// Whether the target can take a job printed in chunks: whether `writerForBlocks` would
  /// give a writer, for blocks filled on other threads (nothing is written).
  bool takesChunks(bool startNow) const {
    return file_ != nullptr && (writer_ != nullptr || (startNow && file_->writesBehind()));
  }
  /// Counts `size` bytes that blocks filled on other threads added to the file, before block_.
  void countChunkBytes(uint64_t size) { recordPhase_ = (recordPhase_ + size) % RecordBytes; }
  /// A failure raised by the writer while it wrote a job's chunks (once nothing else uses it):
  /// the file is closed as after a failed write and the condition raised from `operation`.
  [[noreturn]] void failChunkWrite(const ErrorCondition& condition, const char* operation);
  /// Writes every byte printed so far to the host, a writer's blocks included, and waits for
  /// them: a job that ends on another condition first meets a failed write of what it printed
  /// before, as a job that wrote as it went would have. Raises as a write does; nothing once
  /// the file is closed.
  void writeOut();
  /// Writes the mark 26, the filler (unless the ending is Nothing) and the last block, then
  /// closes the file; `operation` names a failure of the host's close.
  void close(const char* operation) override;
  bool isOpen() const override { return file_ != nullptr; }

 private:
  // The steps of every case but the common one, kept out of line.
  [[gnu::noinline]] void append(const char* data, size_t size, const char* operation);
  [[gnu::noinline]] void writeManyBlanks(int32_t count, const char* operation);
  void writeBlock(size_t size);
  // Waits for the writer's blocks; a failure closes the file.
  void finishWriter();
  // After the target's own first blocks, a file that writes behind gets a writer.
  void startWriter();
  // For a job that fills blocks of its own on several threads: the writer, once the bytes
  // written so far are handed to it (a target without a writer yet starts one when
  // `startNow`); nullptr for a target that writes for itself or is closed. The target's own
  // writes go on after the blocks queued in between. Raises as a write does.
  WriteBehind* writerForBlocks(bool startNow);
  // The file, the target left closed: no writer, every write taking the out-of-line steps.
  std::unique_ptr<OutputFile> release();
  void drop();

  std::unique_ptr<OutputFile> file_;
  const char* writeOperation_;
  Ending ending_;
  PageBlock own_;
  // Destroyed before file_, which it writes; it writes what is queued before it goes.
  std::unique_ptr<WriteBehind> writer_;
  char* block_;                     // the block being filled: own_, or one of the writer's
  size_t blockBytes_ = BlockBytes;  // its size
  size_t ownBlocksWritten_ = 0;
  // Bytes of the block in use; the whole block once the file has been dropped, so that every
  // write takes the out-of-line steps, which raise BadFileNumber.
  size_t used_ = 0;
  // Bytes of the file before block_, past its last whole record: blocks filled elsewhere
  // (writerForBlocks) may end within a record.
  size_t recordPhase_ = 0;
};

}  // namespace morvel
