/*
 * Plays a scripted user and records what is drawn. Tests queue keys, lines, breaks, idle polls and
 * signals, and the reading calls take them from the front of that one queue, each treating the
 * kinds it doesn't want in its own way. Drawing goes both to a grid of 25 rows, which holds the
 * current picture, and to a transcript, which keeps each drawn byte in order even after it is
 * overwritten or scrolled away.
 */
#include "support/memory_terminal.h"

#include <algorithm>
#include <stdexcept>

#include "base/cp437.h"
#include "base/tone_length.h"
#include "host/signals/signals.h"

namespace morvel::testing {

MemoryTerminal::MemoryTerminal(int columns, Input input)
    : columns_(columns), input_(input), cells_(25, std::string(columns, ' ')) {}

void MemoryTerminal::pressKey(Key key) { events_.push_back({Kind::KeyPress, key, {}, 0}); }

void MemoryTerminal::typeText(std::string_view text) {
  // The cast keeps bytes from 128 up from turning negative where char is signed.
  for (char c : text) pressKey(Key::character(static_cast<uint8_t>(c)));
}

void MemoryTerminal::typeKeys(std::string_view script) {
  static const struct {
    std::string_view name;
    Key key;
  } Named[] = {
      {"Enter", Key::character(13)},
      {"Bksp", Key::character(8)},
      {"Tab", Key::character(9)},
      {"Esc", Key::character(27)},
      {"Left", Key::special(ExtendedKey::Left)},
      {"Right", Key::special(ExtendedKey::Right)},
      {"Up", Key::special(ExtendedKey::Up)},
      {"Down", Key::special(ExtendedKey::Down)},
      {"Home", Key::special(ExtendedKey::Home)},
      {"End", Key::special(ExtendedKey::End)},
      {"PgUp", Key::special(ExtendedKey::PageUp)},
      {"PgDn", Key::special(ExtendedKey::PageDown)},
      {"Ins", Key::special(ExtendedKey::Insert)},
      {"Del", Key::special(ExtendedKey::Delete)},
      {"Ctrl-Left", Key::special(ExtendedKey::CtrlLeft)},
      {"Ctrl-Right", Key::special(ExtendedKey::CtrlRight)},
      {"Ctrl-Home", Key::special(ExtendedKey::CtrlHome)},
      {"Ctrl-End", Key::special(ExtendedKey::CtrlEnd)},
      {"F11", Key::special(ExtendedKey::F11)},
      {"F12", Key::special(ExtendedKey::F12)},
  };
  size_t i = 0;
  while (i < script.size()) {
    // An opening brace always starts a name here, so a literal one has to come from typeText. A
    // closing brace outside a name is typed as it stands.
    if (script[i] != '{') {
      pressKey(Key::character(static_cast<uint8_t>(script[i++])));
      continue;
    }
    size_t close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("typeKeys: no closing brace");
    std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;
    if (name == "Break") {
      pressBreak();
      continue;
    }
    // Maps letters to codes 1 to 26, so {^C} is key 3. It is queued as a key press, unlike
    // {Break}, so takeBreak doesn't see it.
    if (name.size() == 2 && name[0] == '^' && name[1] >= 'A' && name[1] <= 'Z') {
      pressKey(Key::character(static_cast<uint8_t>(name[1] - 'A' + 1)));
      continue;
    }
    // F1 to F10 have consecutive codes and are computed; F11 and F12 come from the table. F13
    // passes this test but not the range below, and ends as an unknown key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name != "F11" && name != "F12") {
      int n = std::stoi(std::string(name.substr(1)));
      if (n >= 1 && n <= 10) {
        pressKey(Key::special(static_cast<uint8_t>(ExtendedKey::F1 + n - 1)));
        continue;
      }
    }
    bool found = false;
    for (const auto& named : Named) {
      if (named.name == name) {
        pressKey(named.key);
        found = true;
        break;
      }
    }
    // Keys named before the unknown one are already queued when this is thrown.
    if (!found) throw std::invalid_argument("typeKeys: unknown key {" + std::string(name) + "}");
  }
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
  // A count of 0 must not be queued: pollKey decrements before testing for 0, so the event would
  // not leave the queue at its first poll.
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
  // For a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string MemoryTerminal::screen() const {
  std::string out;
  int last = 25;
  while (last > 0 && trimmedRow(last).empty()) --last;
  // Only blank rows at the bottom are dropped; those between filled rows appear as empty lines.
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
  // After the erase, the old row 25 sits at index 23. Inserting the blank row there makes it row
  // 24 and pushes row 25 back to its place, so the bottom row doesn't scroll.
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
  // A tone given while another sounds follows it; a tick is 2048/1193180 s.
  int64_t now = clock_ ? clock_->nowMicros() : 0;
  // Two tones given at time 0 start at 0 and at the end of the first. Without a clock, now stays 0
  // and tones simply queue one after another.
  int64_t start = std::max(now, queueEnds_);
  tones_.push_back({hertz, ticks, start});
  queueEnds_ = start + toneLengthMicros(ticks);
}

void MemoryTerminal::silence() {
  ++silences_;
  // With the queue end back at 0, the next tone starts at once instead of after the silenced ones.
  queueEnds_ = 0;
}

Key MemoryTerminal::readKey() {
  // The interval passes before every call's result, even when the script turns out to have ended.
  if (clock_ != nullptr && keyIntervalMicros_ > 0) {
    clock_->sleepUntil(clock_->nowMicros() + keyIntervalMicros_);
  }
  while (!events_.empty()) {
    // Copied, because pop_front destroys the queued event.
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
        // Idle polls and lines are discarded whole on the way to the next key, whatever count is
        // left.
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
      // An event of 3 polls answers "no key" three times and leaves the queue with the third.
      if (--event.count == 0) events_.pop_front();
      return std::nullopt;
    case Kind::Terminate: {
      int signalNumber = event.count;
      events_.pop_front();
      throw TerminationSignal{signalNumber};
    }
    case Kind::Break:
    case Kind::Line:
      // The event stays at the front and hides the keys behind it until another call takes it:
      // takeBreak for a break, readEntry for a line.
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
        // An empty entry, not nullopt, which is kept for a script that has run out.
        return std::string();
      case Kind::KeyPress:
      case Kind::Idle:
        // Key presses queued before the line are dropped, as are idle polls.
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
  // Only the front event counts, so a break queued behind keys isn't reported until those are
  // read.
  if (!events_.empty() && events_.front().kind == Kind::Break) {
    events_.pop_front();
    return true;
  }
  return false;
}

void MemoryTerminal::finish(const std::vector<std::string>& rows) {
  (void)rows;
  // From here on drawChar throws, which exposes drawing after the end.
  finished_ = true;
}

}  // namespace morvel::testing
