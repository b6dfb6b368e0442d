// Blocks of bytes that begin on a page, for the buffers that reads and writes of files copy to
// and from.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace morvel {

/// The page of the hosts the program runs on. A copy between the page cache and a buffer that
/// begins off a page costs the kernel more on some processors: a buffer that a file's bytes are
/// read into or written from begins on one.
inline constexpr size_t PageBytes = 4096;

struct PageBlockFree {
  void operator()(char* block) const { ::operator delete[](block, std::align_val_t{PageBytes}); }
};

/// A block of bytes that begins on a page.
using PageBlock = std::unique_ptr<char[], PageBlockFree>;

/// `size` bytes, not initialised, the first on a page; raises std::bad_alloc.
inline PageBlock newPageBlock(size_t size) {
  return PageBlock(static_cast<char*>(::operator new[](size, std::align_val_t{PageBytes})));
}

}  // namespace morvel
