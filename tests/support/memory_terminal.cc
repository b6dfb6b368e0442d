#include "support/memory_terminal.h"

#include <stdexcept>

#include "host/cp437.h"
#include "host/signals.h"

namespace morvel::testing {

MemoryTerminal::MemoryTerminal(int columns, Input input)
    : columns_(columns), input_(input), cells_(25, std::string(columns, ' ')) {}

void MemoryTerminal::pressKey(Key key) { events_.push_back({Kind::KeyPress, key, {}, 0}); }

void MemoryTerminal::typeText(std::string_view text) {
  for (char c : text) pressKey(Key::character(static_cast<uint8_t>(c)));
}

void MemoryTerminal::typeLine(std::string_view text) {
  if (input_ == Input::Lines) {
    events_.push_back({Kind::Line, {}, std::string(text), 0});
  } else {
    typeText(text);
    pressKey(Key::character(13));
  }
}

void MemoryTerminal::pressBreak() { events_.push_back({Kind::Break, {}, {}, 0}); }

void MemoryTerminal::idlePolls(int polls) {
  if (polls > 0) events_.push_back({Kind::Idle, {}, {}, polls});
}

void MemoryTerminal::terminateWith(int signalNumber) {
  events_.push_back({Kind::Terminate, {}, {}, signalNumber});
}

const std::string& MemoryTerminal::row(int n) const {
  if (n < 1 || n > 25) throw std::out_of_range("MemoryTerminal::row");
  return cells_[n - 1];
}

std::string MemoryTerminal::trimmedRow(int n) const {
  std::string text = row(n);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string MemoryTerminal::rowUtf8(int n) const {
  std::string out;
  for (char c : trimmedRow(n)) out += cp437Glyph(static_cast<uint8_t>(c));
  return out;
}

std::string MemoryTerminal::screen() const {
  std::string out;
  int last = 25;
  while (last > 0 && trimmedRow(last).empty()) --last;
  for (int n = 1; n <= last; ++n) out += trimmedRow(n) + "\n";
  return out;
}

void MemoryTerminal::drawChar(int row, int column, uint8_t byte) {
  if (finished_) throw std::logic_error("MemoryTerminal: drawn after finish");
  if (row < 1 || row > 25 || column < 1 || column > columns_) {
    throw std::out_of_range("MemoryTerminal::drawChar off the screen");
  }
  cells_[row - 1][column - 1] = static_cast<char>(byte);
  transcript_.push_back(static_cast<char>(byte));
}

void MemoryTerminal::scrollTextArea() {
  ++scrolls_;
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + 23, std::string(columns_, ' '));
}

void MemoryTerminal::clearScreen() {
  for (auto& r : cells_) r.assign(columns_, ' ');
}

void MemoryTerminal::lineEnd() { transcript_.push_back('\n'); }

void MemoryTerminal::placeCursor(int row, int column, bool visible) {
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
}

void MemoryTerminal::sound(int hertz, int ticks) {
  tones_.push_back({hertz, ticks, clock_ ? clock_->nowMicros() : 0});
}

Key MemoryTerminal::readKey() {
  while (!events_.empty()) {
    Event event = events_.front();
    events_.pop_front();
    switch (event.kind) {
      case Kind::KeyPress:
        return event.key;
      case Kind::Break:
        return Key::character(3);
      case Kind::Terminate:
        throw TerminationSignal{event.count};
      case Kind::Idle:
      case Kind::Line:
        break;
    }
  }
  throw ScriptEnded{};
}

std::optional<Key> MemoryTerminal::pollKey() {
  if (events_.empty()) return std::nullopt;
  Event& event = events_.front();
  switch (event.kind) {
    case Kind::KeyPress: {
      Key key = event.key;
      events_.pop_front();
      return key;
    }
    case Kind::Idle:
      if (--event.count == 0) events_.pop_front();
      return std::nullopt;
    case Kind::Terminate: {
      int signalNumber = event.count;
      events_.pop_front();
      throw TerminationSignal{signalNumber};
    }
    case Kind::Break:
    case Kind::Line:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> MemoryTerminal::readEntry() {
  while (!events_.empty()) {
    Event event = events_.front();
    events_.pop_front();
    switch (event.kind) {
      case Kind::Line:
        return event.line.substr(0, 255);
      case Kind::Terminate:
        throw TerminationSignal{event.count};
      case Kind::Break:
        // A break while waiting for a line: left pending for the console to find.
        breakPending_ = true;
        return std::string();
      case Kind::KeyPress:
      case Kind::Idle:
        break;
    }
  }
  return std::nullopt;
}

bool MemoryTerminal::takeBreak() {
  if (breakPending_) {
    breakPending_ = false;
    return true;
  }
  if (!events_.empty() && events_.front().kind == Kind::Break) {
    events_.pop_front();
    return true;
  }
  return false;
}

void MemoryTerminal::finish(const std::vector<std::string>& rows) {
  (void)rows;
  finished_ = true;
}

}  // namespace morvel::testing
