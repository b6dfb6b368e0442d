// copy_limit IN OUT BYTES: reads IN in 1 MiB blocks and writes exactly BYTES bytes to OUT, a
// new file, in 1 MiB blocks (the blocks read, again from the start of IN when it has run out).
// What no program that reads the outline and writes that much output can beat: the bench's
// yardstick for MORVEL's disk jobs.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr size_t BlockBytes = 1 << 20;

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

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long long bytes = argc == 4 ? std::strtoull(argv[3], &end, 10) : 0;
  if (argc != 4 || end == argv[3] || *end != '\0') {
    std::fprintf(stderr, "usage: copy_limit IN OUT BYTES\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  if (in < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  auto block = std::make_unique<char[]>(BlockBytes);
  uint64_t left = bytes;
  bool rewound = false;
  while (left > 0) {
    ssize_t got = read(in, block.get(), BlockBytes);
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
    if (!writeAll(out, block.get(), size)) {
      std::perror(argv[2]);
      return 1;
    }
    left -= size;
  }
  if (close(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return left == 0 ? 0 : 1;
}
