#include "host/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/signals/signals.h"

namespace morvel {

namespace {

// Without SIGIO the poll reads at most this often.
constexpr int64_t PollIntervalMicros = 5000;
// Consecutive read failures after which the terminal is taken to have gone away.
constexpr int ErrorsBeforeHangUp = 3;

}  // namespace

void TerminalInput::start(std::vector<TerminfoKey> terminfo) {
  keys_ = KeyDecoder(std::move(terminfo));
  int flags = fcntl(fd_, F_GETFL);
  if (flags < 0) return;
  if (fcntl(fd_, F_SETOWN, getpid()) != 0) return;
  if (fcntl(fd_, F_SETFL, flags | O_ASYNC) != 0) return;
  savedFlags_ = flags;
  async_ = true;
  markInputWakeup();  // keys typed before this point sent no signal
}

void TerminalInput::stop() {
  if (savedFlags_ >= 0) fcntl(fd_, F_SETFL, savedFlags_);
  savedFlags_ = -1;
  async_ = false;
}

bool TerminalInput::read() {
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(fd_, buffer, sizeof buffer);
    if (count > 0) {
      keys_.feed(std::string_view(buffer, static_cast<size_t>(count)), clock_.nowMicros());
      // A full buffer may have left more behind, which sends no new SIGIO.
      if (static_cast<size_t>(count) == sizeof buffer) markInputWakeup();
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    return false;
  }
}

std::optional<Key> TerminalInput::wait() {
  if (std::optional<Key> key = keys_.next(clock_.nowMicros())) return key;
  // Nothing whole yet: sleep until a byte comes, a held Esc is decided or a signal arrives.
  int timeout = -1;
  if (std::optional<int64_t> deadline = keys_.deadline()) {
    timeout = static_cast<int>(std::max<int64_t>(1, (*deadline - clock_.nowMicros()) / 1000 + 1));
  }
  if (waitForDescriptor(fd_, POLLIN, timeout, WakeOn::Keyboard) == WaitResult::Ready) {
    if (read()) {
      errorsInARow_ = 0;
    } else if (++errorsInARow_ >= ErrorsBeforeHangUp) {
      requestTermination(SIGHUP);
      checkTermination();
    }
  }
  return keys_.next(clock_.nowMicros());
}

std::optional<Key> TerminalInput::poll() {
  bool look;
  if (async_) {
    look = takeInputWakeup();
  } else {
    int64_t now = clock_.nowMicros();
    look = now >= nextPollMicros_;
    if (look) nextPollMicros_ = now + PollIntervalMicros;
  }
  if (look && waitForDescriptor(fd_, POLLIN, 0, WakeOn::Termination) == WaitResult::Ready) {
    read();
  }
  if (keys_.empty()) return std::nullopt;  // nothing held: no clock, no system call
  // A sequence begun (an Esc alone, so far) is decided before the poll returns: a job must not
  // run on past an Esc that is still waiting for its delay, so this waits at most that delay.
  for (;;) {
    if (std::optional<Key> key = keys_.next(clock_.nowMicros())) return key;
    std::optional<int64_t> deadline = keys_.deadline();
    if (!deadline) return std::nullopt;
    const int timeout =
        static_cast<int>(std::max<int64_t>(1, (*deadline - clock_.nowMicros()) / 1000 + 1));
    if (waitForDescriptor(fd_, POLLIN, timeout, WakeOn::Termination) == WaitResult::Ready &&
        !read()) {
      return keys_.next(clock_.nowMicros());
    }
  }
}

}  // namespace morvel
