// Preloaded into the program by the fault tests (LD_PRELOAD). The first write of a whole disk
// block or more (64 KiB) to a regular file pauses the program once the bytes are written: it
// creates the file $MORVEL_E2E_PAUSE.reached, then waits until the test writes a byte into the
// named pipe $MORVEL_E2E_PAUSE. A print job to a disk file is so held in its middle by
// construction, however fast the machine is, while the test changes the outline or sends a
// signal (which the wait lets through to the program's own handler). With
// $MORVEL_E2E_PAUSE_BLOCK = N it is the Nth such write that pauses (1 unless set).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
constexpr ssize_t BlockBytes = 64 * 1024;
bool paused = false;
long blockWrites = 0;

long pauseBlock() {
  const char* number = std::getenv("MORVEL_E2E_PAUSE_BLOCK");
  const long block = number != nullptr ? std::strtol(number, nullptr, 10) : 1;
  return block > 0 ? block : 1;
}

void pause(const char* pipe) {
  const int saved = errno;
  const int reached =
      ::open((std::string(pipe) + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (reached >= 0) ::close(reached);
  int fd;
  while ((fd = ::open(pipe, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd >= 0) {
    char byte;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(fd);
  }
  errno = saved;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  const ssize_t written = next(fd, data, size);
  struct stat st;
  if (!paused && written >= BlockBytes && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      __atomic_add_fetch(&blockWrites, 1, __ATOMIC_SEQ_CST) == pauseBlock()) {
    paused = true;
    if (const char* pipe = std::getenv("MORVEL_E2E_PAUSE")) pause(pipe);
  }
  return written;
}
