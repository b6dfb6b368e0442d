/*
 * Lays a screen job out in memory blocks of one size, then shows the finished blocks on the real
 * screen. A block taken here is filled by a layout from newLayout, whose own PlainScreen writes
 * through a sink into the block, and write shows the bytes and puts the block back. The list of
 * free blocks is shared and guarded by the mutex; take waits while it is empty, so blocks must
 * come back for the work to go on.
 */
#include "output/screen_chunks.h"

#include <cstring>

namespace morvel {

namespace {

// A TextSink over a chunk's block: PlainScreen::showHeading asks for its room and commits.
class BlockSink final : public TextSink {
 public:
  void start(char* block, size_t size) {
    block_ = next_ = block;
    end_ = block + size;
  }
  size_t used() const { return static_cast<size_t>(next_ - block_); }
  size_t left() const { return static_cast<size_t>(end_ - next_); }
  // Copies without comparing against end_; the room is limited beforehand, by put.
  void append(std::string_view text) override {
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
  }
  void flush() override {}
  char* room(size_t /*size*/) override { return next_; }  // the layout keeps a heading's room
  void commit(const char* end) override { next_ = const_cast<char*>(end); }

 private:
  char* block_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

class ScreenLayout final : public ChunkLayout {
 public:
  ScreenLayout(int width, const PrintSettings& settings)
      : screen_(sink_, width, 1), settings_(settings) {}
  void start(char* block, size_t size) override {
    sink_.start(block, size);
    screen_.moveTo(1, 1);
  }
  bool put(int level, std::string_view text, std::string_view label) override {
    // Set again before each heading, because the room left shrinks as headings are committed.
    screen_.limitRoom(static_cast<int64_t>(sink_.left()));
    return screen_.showHeading(level, text, label, settings_);
  }
  size_t used() const override { return sink_.used(); }
  int row() const override { return screen_.row(); }
  int column() const override { return screen_.columnsUsed() + 1; }

 private:
  // Declared before screen_, which is constructed with it.
  BlockSink sink_;
  PlainScreen screen_;
  const PrintSettings& settings_;
};

}  // namespace

ScreenChunks::ScreenChunks(PlainScreen& screen, size_t blocks) : screen_(screen) {
  for (size_t i = 0; i < blocks; ++i) {
    storage_.push_back(newPageBlock(BlockBytes));
    free_.push_back(storage_.back().get());
  }
}

char* ScreenChunks::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  freed_.wait(lock, [this] { return !free_.empty(); });
  char* block = free_.back();
  free_.pop_back();
  return block;
}

void ScreenChunks::giveBack(char* block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(block);
  }
  freed_.notify_all();
}

std::unique_ptr<ChunkLayout> ScreenChunks::newLayout(const PrintSettings& settings) {
  return std::make_unique<ScreenLayout>(screen_.width(), settings);
}

void ScreenChunks::write(char* block, size_t size, int row, int column) {
  // Gives the block back even when showLaidOut throws; a lost block could leave take waiting.
  struct GiveBack {
    ScreenChunks& chunks;
    char* block;
    ~GiveBack() { chunks.giveBack(block); }
  } giveBack{*this, block};
  screen_.showLaidOut(std::string_view(block, size), row, column);
}

}  // namespace morvel
