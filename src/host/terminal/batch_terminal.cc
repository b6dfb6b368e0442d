#include "host/terminal/batch_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/entry_rule.h"
#include "base/format_facts.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor_write.h"
#include "host/streams/standard_error.h"

namespace morvel {

namespace {
// Code page 437 characters take at most three bytes of UTF-8.
constexpr size_t KeptBytes = 3 * MaxLineBytes + 1;
// A long job's screen goes out in pieces of this size (as the command line's screen does), into
// a pipe grown to hold several once a job writes (plainText). Whatever is shown goes out before
// a line is read, so the pieces change no exchange of the dialog.
constexpr size_t OutputBlockBytes = 256 * 1024;

// One line on standard error, which nothing else in batch mode writes to.
void reportUnreadableInput(int error) {
  std::string line = "morvel: cannot read standard input: ";
  line += std::strerror(error);
  line += '\n';
  writeAll(STDERR_FILENO, line.data(), line.size());
}
}  // namespace

BatchTerminal::BatchTerminal(int input, int output)
    : input_(input), output_(output, OutputBlockBytes) {}

void BatchTerminal::drawChar(int, int, uint8_t byte) { output_.append(cp437Glyph(byte)); }

void BatchTerminal::drawRun(int, int, std::string_view run) { output_.appendGlyphs(run); }

void BatchTerminal::lineEnd() { output_.push_back('\n'); }

void BatchTerminal::warn(std::string_view line) { writeErrorLine(line); }

void BatchTerminal::flush() { output_.flush(); }

bool BatchTerminal::fill() {
  if (ended_) return false;
  char chunk[4096];
  for (;;) {
    // The read starts only once input is there, so a signal that came first is not left
    // waiting behind a read that blocks.
    if (waitForDescriptor(input_, POLLIN, -1, WakeOn::Break) == WaitResult::Signal) {
      if (breakSignalPending()) return false;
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
    if (errno != EINTR) {
      // Input that cannot be read is no end of input: the user is told, and the run ends as
      // when the terminal goes away.
      reportUnreadableInput(errno);
      ended_ = true;
      requestTermination(SIGHUP);
    }
    checkTermination();
    if (breakSignalPending()) return false;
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
    if (breakSignalPending()) return std::string();
    if (!gotLine) return std::nullopt;
    break;
  }
  if (lineBytes == line.size() && !line.empty() && line.back() == '\r') line.pop_back();
  // Read as UTF-8, the way the output is written, when every character has its byte; else the
  // bytes themselves.
  return entryOf(line);
}

bool BatchTerminal::takeBreak() { return takeBreakSignal(); }

// Batch mode has no keys to poll: only a signal can be waiting.
bool BatchTerminal::quiet() { return noSignalWaiting() && !breakSignalPending(); }

void BatchTerminal::finish(const std::vector<std::string>&) { flush(); }

}  // namespace morvel
