// What a BlockReader and a BlockWriter share: the blocks that the thread and its caller hand
// between them, and the end of the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/page_block.h"

namespace morvel {

/// Owns the blocks of a BlockReader or BlockWriter and lists those that are free. Not locked
/// itself: its owner's mutex guards it.
class FreeBlocks final {
 public:
  /// Makes at least `count` blocks of `bytes` each, each on a page, the new ones free.
  void provide(size_t count, size_t bytes) {
    while (storage_.size() < count) {
      storage_.push_back(newPageBlock(bytes));
      free_.push_back(storage_.back().get());
    }
  }
  bool empty() const { return free_.empty(); }
  /// A free block, no longer free; there must be one.
  char* take() {
    char* block = free_.back();
    free_.pop_back();
    return block;
  }
  /// Frees `block`, one of these.
  void giveBack(char* block) { free_.push_back(block); }

 private:
  std::vector<PageBlock> storage_;
  std::vector<char*> free_;
};

/// Sets `stopping` under `mutex`, wakes the thread that waits on `wake` and waits for it to end.
inline void stopBlockThread(std::mutex& mutex, bool& stopping, std::condition_variable& wake,
                            std::thread& thread) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
}

}  // namespace morvel
