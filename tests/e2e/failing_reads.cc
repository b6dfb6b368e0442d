// Preloaded into the program by the read fault test (LD_PRELOAD): a read of the file whose inode
// is $MORVEL_E2E_BAD_INODE that covers byte $MORVEL_E2E_BAD_BYTE fails as a whole with EIO,
// whatever its size, as a file system does that answers each request as one (a FUSE file
// system with direct I/O, a network one) when a sector in it cannot be read.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);
using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

long long setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::strtoll(value, nullptr, 10) : -1;
}

bool coversBadByte(int fd, off_t offset, size_t size) {
  static const long long inode = setting("MORVEL_E2E_BAD_INODE");
  static const long long bad = setting("MORVEL_E2E_BAD_BYTE");
  struct stat st;
  if (inode < 0 || bad < 0 || size == 0 || fstat(fd, &st) != 0 ||
      static_cast<long long>(st.st_ino) != inode) {
    return false;
  }
  return offset <= bad && bad < offset + static_cast<long long>(size);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  static const auto next = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  const int saved = errno;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  errno = saved;
  if (at >= 0 && coversBadByte(fd, at, size)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static const auto next = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread"));
  if (coversBadByte(fd, offset, size)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, size, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
  static const auto next = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread64"));
  if (coversBadByte(fd, offset, size)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, size, offset);
}
