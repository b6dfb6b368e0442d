#include "host/batch_terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/cp437.h"
#include "base/text_limits.h"
#include "host/signals.h"

namespace morvel {

namespace {
// Code page 437 characters take at most three bytes of UTF-8.
constexpr size_t KeptBytes = 3 * MaxLineBytes + 1;
// Output is handed to the host in pieces of about this size.
constexpr size_t OutputBlockBytes = 64 * 1024;
// A reader that takes nothing for this long while the run is ending is not waited for.
constexpr int EndingWaitMillis = 100;
}  // namespace

BatchTerminal::BatchTerminal(int input, int output) : input_(input), output_(output) {
  pending_.reserve(OutputBlockBytes + 16);
}

void BatchTerminal::drawChar(int, int, uint8_t byte) {
  pending_.append(cp437Glyph(byte));
  if (pending_.size() >= OutputBlockBytes) writePending();
}

void BatchTerminal::drawRun(int, int, std::string_view run) {
  appendCp437Glyphs(run, pending_);
  if (pending_.size() >= OutputBlockBytes) writePending();
}

void BatchTerminal::lineEnd() {
  pending_.push_back('\n');
  if (pending_.size() >= OutputBlockBytes) writePending();
}

void BatchTerminal::flush() { writePending(); }

void BatchTerminal::writePending() {
  size_t done = 0;
  while (done < pending_.size() && !outputGone_) {
    if (pendingTermination() != 0) {
      // Ending: what a slow reader does not take soon is dropped, so the end never hangs.
      pollfd out{output_, POLLOUT, 0};
      if (::poll(&out, 1, EndingWaitMillis) <= 0 || (out.revents & POLLOUT) == 0) break;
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
      ::poll(&out, 1, EndingWaitMillis);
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
    // The read starts only once input is there, so a signal that came first is not left
    // waiting behind a read that blocks.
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

std::optional<Key> BatchTerminal::pollKey() {
  checkTermination();
  return std::nullopt;
}

std::optional<std::string> BatchTerminal::readEntry() {
  flush();
  checkTermination();
  // Only the first bytes that can make an entry are kept: 255 characters of up to three bytes
  // of UTF-8 each, and a "\r" after them. The rest of a long line is read and dropped.
  std::string line;
  size_t lineBytes = 0;
  bool gotLine = false;
  for (;;) {
    size_t newline = buffer_.find('\n');
    size_t take = newline == std::string::npos ? buffer_.size() : newline;
    if (take > 0) gotLine = true;
    lineBytes += take;
    if (line.size() < KeptBytes) line.append(buffer_, 0, std::min(take, KeptBytes - line.size()));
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
  if (lineBytes == line.size() && !line.empty() && line.back() == '\r') line.pop_back();
  // Read as UTF-8, the way the output is written, when every character has its byte; else the
  // bytes themselves.
  if (std::optional<std::string> typed = cp437FromTypedUtf8(line, MaxLineBytes)) return typed;
  if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
  return line;
}

bool BatchTerminal::takeBreak() { return takePendingBreak(); }

void BatchTerminal::finish(const std::vector<std::string>&) { flush(); }

}  // namespace morvel
