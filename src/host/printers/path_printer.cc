#include "host/printers/path_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/host_error.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

// How often a device that cannot be polled is asked again for its status while it is busy.
constexpr std::chrono::milliseconds DeviceSlice{100};

using SteadyClock = std::chrono::steady_clock;

}  // namespace

uint8_t pcStatusFromLpStatus(int lpStatus) {
  // The PC's printer service reads the same status lines but reports the error and
  // acknowledge lines the other way round; bits 0 to 2 are its own.
  return static_cast<uint8_t>(((lpStatus & 0xF8) ^ (LP_PERRORP | LP_PACK)) & 0xF8);
}

std::unique_ptr<PathPrinter> PathPrinter::open(const std::string& path,
                                               std::chrono::milliseconds timeout) {
  int fd = -1;
  try {
    TerminationHold hold;  // a run that is ending opens (and creates) nothing
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  } catch (const TerminationSignal&) {
    return nullptr;
  }
  if (fd < 0) return nullptr;
  struct stat info {};
  bool known = ::fstat(fd, &info) == 0;
  bool regular = known && S_ISREG(info.st_mode);
  int lpStatus = 0;
  // Parallel and USB printer devices answer LPGETSTATUS; for anything else it fails harmlessly.
  bool deviceStatus = !regular && S_ISCHR(info.st_mode) && ::ioctl(fd, LPGETSTATUS, &lpStatus) == 0;
  FileIdentity identity;
  if (known) {
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
  }
  return std::unique_ptr<PathPrinter>(
      new PathPrinter(fd, identity, deviceStatus, !regular, timeout));
}

PathPrinter::PathPrinter(int fd, FileIdentity identity, bool readsDeviceStatus, bool mayBreakPipe,
                         std::chrono::milliseconds timeout)
    : fd_(fd),
      identity_(identity),
      readsDeviceStatus_(readsDeviceStatus),
      mayBreakPipe_(mayBreakPipe),
      timeout_(timeout) {}

PathPrinter::~PathPrinter() { ::close(fd_); }

void PathPrinter::endJob() {}

uint8_t PathPrinter::status() const {
  if (!readsDeviceStatus_) return PrinterStatus::Ready;
  int lpStatus = 0;
  if (::ioctl(fd_, LPGETSTATUS, &lpStatus) != 0) return PrinterStatus::Ready;
  return pcStatusFromLpStatus(lpStatus);
}

long PathPrinter::writeOnce(const char* data, size_t size) {
  if (!mayBreakPipe_) return ::write(fd_, data, size);
  // A pipe or socket whose reader has gone must be a failed write, not the end of the program.
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  long count = ::write(fd_, data, size);
  int error = errno;
  if (count < 0 && error == EPIPE) {
    timespec noWait{};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return count;
}

uint8_t PathPrinter::send(std::string_view bytes, size_t& sent) {
  sent = 0;
  auto deadline = SteadyClock::now() + timeout_;
  bool pollSaidReady = false;
  while (sent < bytes.size()) {
    long count = writeOnce(bytes.data() + sent, bytes.size() - sent);
    if (count > 0) {
      sent += static_cast<size_t>(count);
      deadline = SteadyClock::now() + timeout_;
      pollSaidReady = false;
      continue;
    }
    int error = count < 0 ? errno : EAGAIN;
    if (error == EINTR) {
      checkTermination();
      continue;
    }
    if (error != EAGAIN && error != EWOULDBLOCK) return status() | printerStatusFromErrno(error);

    // The path is busy: wait for it, but no longer than the time-out.
    uint8_t device = status();
    if (device & PrinterStatus::Failure) return device;
    auto now = SteadyClock::now();
    if (now >= deadline) return device | PrinterStatus::TimeOut;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (readsDeviceStatus_) left = std::min(left, DeviceSlice);
    // A termination signal ends either wait at once.
    if (pollSaidReady) {
      // Some devices (the parallel port driver among them) cannot be polled and always look
      // ready: sleep instead of spinning.
      waitForDescriptor(-1, 0, static_cast<int>(std::min<int64_t>(left.count(), 20)),
                        WakeOn::Termination);
      pollSaidReady = false;
      continue;
    }
    pollSaidReady = waitForDescriptor(fd_, POLLOUT, static_cast<int>(left.count()),
                                      WakeOn::Termination) == WaitResult::Ready;
  }
  return status();
}

}  // namespace morvel
