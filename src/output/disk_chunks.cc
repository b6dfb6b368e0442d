/*
 * Lets several threads lay headings straight into blocks of a disk file's writer, which are then
 * queued in file order while the disk target counts their bytes.
 */
#include "output/disk_chunks.h"

#include "outline/layout/direct_layout.h"

namespace morvel {

namespace {

class DiskLayout final : public ChunkLayout {
 public:
  explicit DiskLayout(const PrintSettings& settings) : settings_(settings) {}
  void start(char* block, size_t size) override {
    block_ = block;
    span_ = OutputSpan{block, block + size};
  }
  bool put(int level, std::string_view text, std::string_view label) override {
    return layOutHeadingDirectly(level, text, label, settings_, span_);
  }
  size_t used() const override { return static_cast<size_t>(span_.next - block_); }

 private:
  const PrintSettings& settings_;
  char* block_ = nullptr;
  OutputSpan span_;
};

}  // namespace

DiskChunks::DiskChunks(DiskTarget& disk, WriteBehind& writer, size_t blocks, const char* operation)
    : disk_(disk), writer_(writer), operation_(operation) {
  // With three workers the ring is 5, so this asks for 3 + 5 = 8 blocks.
  writer_.provideBlocks(DiskTarget::WriterBlocks + blocks);  // kept for the rest of the job
}

std::unique_ptr<ChunkLayout> DiskChunks::newLayout(const PrintSettings& settings) {
  return std::make_unique<DiskLayout>(settings);
}

void DiskChunks::write(char* block, size_t size, int /*row*/, int /*column*/) {
  writer_.queue(block, size);
  // Keeps the closing filler right: 100 bytes after a phase of 100 leave 200 % 128 = 72.
  disk_.countChunkBytes(size);
}

void DiskChunks::fail(const ErrorCondition& condition) {
  // This destroys the writer behind `writer_`, so no block may be taken, queued or given back
  // afterwards.
  disk_.failChunkWrite(condition, operation_);
}

}  // namespace morvel
