// copy_limit IN OUT BYTES: reads IN in 1 MiB blocks and writes exactly BYTES bytes to OUT, a
// new file, in 1 MiB blocks (the blocks read, again from the start of IN when it has run out).
// What no program that reads the outline and writes that much output can beat: the bench's
// yardstick for MORVEL's disk jobs.
// copy_limit --write-only OUT BYTES: only the writing half, BYTES bytes of one block written to
// OUT, a new file: the kernel's cost of putting that output into new page-cache pages.
//
// The block starts on a page: a read or write into a buffer that does not costs the kernel
// several times as much on some machines, which would make the yardstick too slow.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t BlockBytes = 1 << 20;
constexpr size_t PageBytes = 4096;

// The whole of `size` bytes, or false.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Writes `bytes` bytes of `block` to `out` (a block at a time); false on a failed write.
bool writeOnly(int out, const char* block, uint64_t bytes) {
  while (bytes > 0) {
    const size_t size = bytes < BlockBytes ? static_cast<size_t>(bytes) : BlockBytes;
    if (!writeAll(out, block, size)) return false;
    bytes -= size;
  }
  return true;
}

bool parseBytes(const char* text, unsigned long long& bytes) {
  char* end = nullptr;
  errno = 0;
  bytes = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool writeOnlyMode = argc == 4 && std::strcmp(argv[1], "--write-only") == 0;
  unsigned long long bytes = 0;
  if (argc != 4 || !parseBytes(argv[3], bytes)) {
    std::fprintf(stderr,
                 "usage: copy_limit IN OUT BYTES\n       copy_limit --write-only OUT BYTES\n");
    return 2;
  }
  char* block = static_cast<char*>(std::aligned_alloc(PageBytes, BlockBytes));
  if (block == nullptr) {
    std::perror("copy_limit");
    return 1;
  }
  const int in = writeOnlyMode ? -1 : open(argv[1], O_RDONLY);
  if (!writeOnlyMode && in < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  uint64_t left = bytes;
  if (writeOnlyMode) {
    std::memset(block, 'x', BlockBytes);
    if (!writeOnly(out, block, left)) {
      std::perror(argv[2]);
      return 1;
    }
    left = 0;
  }
  bool rewound = false;
  while (left > 0) {
    ssize_t got = read(in, block, BlockBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::perror(argv[1]);
      return 1;
    }
    if (got == 0) {
      if (rewound) break;  // an empty input: nothing to copy
      lseek(in, 0, SEEK_SET);
      rewound = true;
      continue;
    }
    rewound = false;
    const size_t size = static_cast<size_t>(got) < left ? static_cast<size_t>(got) : left;
    if (!writeAll(out, block, size)) {
      std::perror(argv[2]);
      return 1;
    }
    left -= size;
  }
  std::free(block);
  if (close(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return left == 0 ? 0 : 1;
}
