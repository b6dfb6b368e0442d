#include "host/batch_terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/cp437.h"
#include "host/signals.h"

namespace morvel {

namespace {
constexpr size_t kMaxEntry = 255;
// Output is handed to the host in pieces of about this size.
constexpr size_t kOutputBlock = 64 * 1024;
// A reader that takes nothing for this long while the run is ending is not waited for.
constexpr int kEndingWaitMillis = 100;
}  // namespace

BatchTerminal::BatchTerminal(int input, int output) : input_(input), output_(output) {
  pending_.reserve(kOutputBlock + 16);
}

void BatchTerminal::drawChar(int, int, uint8_t byte) {
  pending_.append(cp437Glyph(byte));
  if (pending_.size() >= kOutputBlock) writePending();
}

void BatchTerminal::lineEnd() {
  pending_.push_back('\n');
  if (pending_.size() >= kOutputBlock) writePending();
}

void BatchTerminal::flush() { writePending(); }

void BatchTerminal::writePending() {
  size_t done = 0;
  while (done < pending_.size() && !outputGone_) {
    if (pendingTermination() != 0) {
      // Ending: what a slow reader does not take soon is dropped, so the end never hangs.
      pollfd out{output_, POLLOUT, 0};
      if (::poll(&out, 1, kEndingWaitMillis) <= 0 || (out.revents & POLLOUT) == 0) break;
    }
    ssize_t count = ::write(output_, pending_.data() + done, pending_.size() - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;  // Ctrl-Break or a resize: go on where it stopped
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Output left non-blocking by whoever started the program: wait until it takes more.
      pollfd out{output_, POLLOUT, 0};
      ::poll(&out, 1, kEndingWaitMillis);
      continue;
    }
    // A closed pipe, a full device, an I/O error: the terminal has gone away.
    outputGone_ = true;
    requestTermination(SIGHUP);
  }
  pending_.clear();
}

bool BatchTerminal::fill() {
  if (ended_) return false;
  char chunk[4096];
  for (;;) {
    // Waiting for input ends at once when a termination signal or a break arrives.
    if (waitForDescriptor(input_, POLLIN, -1, WakeOn::Break) == WaitResult::Signal) {
      if (breakPending()) return false;
      continue;
    }
    ssize_t count = ::read(input_, chunk, sizeof chunk);
    if (count > 0) {
      buffer_.append(chunk, static_cast<size_t>(count));
      return true;
    }
    if (count == 0) {
      ended_ = true;
      return false;
    }
    if (errno != EINTR) {  // an unreadable input ends it, as its end would
      ended_ = true;
      return false;
    }
    checkTermination();
    if (breakPending()) return false;
  }
}

Key BatchTerminal::readKey() {
  flush();
  if (buffer_.empty() && !fill()) return Key::character(13);
  auto byte = static_cast<uint8_t>(buffer_.front());
  buffer_.erase(0, 1);
  return Key::character(byte == '\n' ? 13 : byte);
}

std::optional<Key> BatchTerminal::pollKey() {
  checkTermination();
  return std::nullopt;
}

std::optional<std::string> BatchTerminal::readEntry() {
  flush();
  checkTermination();
  // Only the first 256 bytes are kept (one more than an entry holds, for a "\r" at the end);
  // the rest of a long line is read and dropped.
  std::string line;
  bool gotLine = false;
  for (;;) {
    size_t newline = buffer_.find('\n');
    size_t take = newline == std::string::npos ? buffer_.size() : newline;
    if (take > 0) gotLine = true;
    if (line.size() <= kMaxEntry) {
      line.append(buffer_, 0, std::min(take, kMaxEntry + 1 - line.size()));
    }
    if (newline != std::string::npos) {
      buffer_.erase(0, newline + 1);
      gotLine = true;
      break;
    }
    buffer_.clear();
    if (fill()) continue;
    if (breakPending()) return std::string();
    if (!gotLine) return std::nullopt;
    break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxEntry) line.resize(kMaxEntry);
  return line;
}

bool BatchTerminal::takeBreak() { return takePendingBreak(); }

void BatchTerminal::finish(const std::vector<std::string>&) { flush(); }

}  // namespace morvel
