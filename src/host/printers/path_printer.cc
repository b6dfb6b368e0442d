#include "host/printers/path_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor_write.h"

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

uint8_t PathPrinter::send(std::string_view bytes, size_t& sent) {
  sent = 0;
  auto deadline = SteadyClock::now() + timeout_;
  size_t progress = 0;  // bytes sent when the deadline was last set
  bool pollSaidReady = false;
  std::optional<uint8_t> gaveUp;
  // The path is busy: wait for it, but no longer than the time-out since it last took bytes.
  auto waitWhileBusy = [&](size_t sentNow) {
    if (sentNow != progress) {
      progress = sentNow;
      deadline = SteadyClock::now() + timeout_;
      pollSaidReady = false;
    }
    uint8_t device = status();
    if (device & PrinterStatus::Failure) {
      gaveUp = device;
      return false;
    }
    auto now = SteadyClock::now();
    if (now >= deadline) {
      gaveUp = device | PrinterStatus::TimeOut;
      return false;
    }
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (readsDeviceStatus_) left = std::min(left, DeviceSlice);
    // A termination signal ends either wait at once.
    if (pollSaidReady) {
      // Some devices (the parallel port driver among them) cannot be polled and always look
      // ready: sleep instead of spinning.
      waitForDescriptor(-1, 0, static_cast<int>(std::min<int64_t>(left.count(), 20)),
                        WakeOn::Termination);
      pollSaidReady = false;
      return true;
    }
    pollSaidReady = waitForDescriptor(fd_, POLLOUT, static_cast<int>(left.count()),
                                      WakeOn::Termination) == WaitResult::Ready;
    return true;
  };
  WriteRules rules;
  rules.whenFull = [&](size_t written) { return waitWhileBusy(sent + written); };
  rules.interruptSeesTermination = true;
  // A pipe or socket whose reader has gone must be a failed write, not the end of the program.
  rules.holdPipeSignal = mayBreakPipe_;
  for (;;) {
    const WriteResult result = writeAll(fd_, bytes.data() + sent, bytes.size() - sent, rules);
    sent += result.written;
    switch (result.end) {
      case WriteEnd::Written:
      case WriteEnd::Ended:
        return status();
      case WriteEnd::Failed:
        return status() | printerStatusFromErrno(result.error);
      case WriteEnd::Full:
        return *gaveUp;
      case WriteEnd::TookNothing:
        // Taken as a busy path, as EAGAIN is.
        if (!waitWhileBusy(sent)) return *gaveUp;
        break;
    }
  }
}

}  // namespace morvel
