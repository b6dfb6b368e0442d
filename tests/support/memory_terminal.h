// An in-memory terminal for unit tests: a script of keys (or input lines), breaks and signals in,
// the mirrored screen, the tones and a plain-text transcript out.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/clock.h"
#include "base/interfaces/terminal.h"

namespace morvel::testing {

class MemoryTerminal final : public Terminal {
 public:
  /// Keys: answers are typed key by key (the console's editor runs). Lines: answers come one
  /// line at a time, as in batch mode.
  enum class Input { Keys, Lines };

  struct Tone {
    int hertz;
    int ticks;
    int64_t startMicros;  // the clock given to `useClock` (else 0), or when the tone before ends
    friend bool operator==(const Tone&, const Tone&) = default;
  };

  /// Thrown by `readKey` when the script has no key left (a test that forgot its Enter).
  struct ScriptEnded {};

  explicit MemoryTerminal(int columns = 80, Input input = Input::Keys);
  MemoryTerminal(const MemoryTerminal&) = delete;
  MemoryTerminal& operator=(const MemoryTerminal&) = delete;

  // --- The script, taken in order. ---
  /// One key.
  void pressKey(Key key);
  /// Each byte as the character key that types it.
  void typeText(std::string_view text);
  /// Keys written as text: plain bytes type themselves, and in braces {Enter} {Left} {Right}
  /// {Up} {Down} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Bksp} {Tab} {Esc} {F1}..{F12}
  /// {Ctrl-Left} {Ctrl-Right} {Ctrl-Home} {Ctrl-End} {^A}..{^Z} (Ctrl-letters), {Break} (as
  /// `pressBreak`). An unknown name throws std::invalid_argument.
  void typeKeys(std::string_view script);
  /// Keys mode: the text's keys and Enter. Lines mode: one input line.
  void typeLine(std::string_view text);
  /// Ctrl-Break at this point of the script: seen by `takeBreak` once the keys before it are
  /// gone (`readKey` reaching it returns Ctrl-C, as the real terminal does when SIGINT wakes it).
  void pressBreak();
  /// A break pending from now on, before any scripted key.
  void setBreakPending() { breakPending_ = true; }
  /// The next `polls` calls of `pollKey` that reach this point find nothing (keys typed "later").
  void idlePolls(int polls);
  /// SIGTERM/SIGHUP at this point: the operation that reaches it throws TerminationSignal.
  void terminateWith(int signalNumber);
  /// Stamps each tone with `clock`'s time.
  void useClock(Clock* clock) { clock_ = clock; }
  /// Keys come this far apart: `readKey` waits so long on the clock of `useClock` before each.
  void typeKeysApart(int64_t micros) { keyIntervalMicros_ = micros; }

  // --- What the console did. ---
  /// Row `n` (1..25) as code page 437 bytes, `columns()` wide.
  const std::string& row(int n) const;
  /// Row `n` without its trailing blanks.
  std::string trimmedRow(int n) const;
  /// All rows, trimmed, joined by newlines (trailing empty rows dropped): for failure messages.
  std::string screen() const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  const std::vector<Tone>& tones() const { return tones_; }
  int silences() const { return silences_; }
  int flushes() const { return flushes_; }
  int scrolls() const { return scrolls_; }
  /// Everything drawn, in order, as code page 437 bytes, with "\n" for each line end shown:
  /// what batch mode would print (before UTF-8).
  const std::string& transcript() const { return transcript_; }
  /// Scripted events not yet consumed.
  size_t pendingEvents() const { return events_.size(); }
  bool finished() const { return finished_; }

  // --- Terminal ---
  int columns() const override { return columns_; }
  bool readsKeys() const override { return input_ == Input::Keys; }
  void drawChar(int row, int column, uint8_t byte) override;
  void scrollTextArea() override;
  void clearScreen() override;
  void lineEnd() override;
  void placeCursor(int row, int column, bool visible) override;
  void flush() override { ++flushes_; }
  /// Records the tone; one given while another still sounds starts when that one ends.
  void sound(int hertz, int ticks) override;
  /// Cuts off the sounding tone and those queued behind it.
  void silence() override;
  Key readKey() override;
  std::optional<Key> pollKey() override;
  std::optional<std::string> readEntry() override;
  bool takeBreak() override;
  void finish(const std::vector<std::string>& rows) override;

 private:
  enum class Kind { KeyPress, Line, Break, Idle, Terminate };
  struct Event {
    Kind kind;
    Key key{};
    std::string line;
    int count = 0;  // Idle: polls left; Terminate: the signal
  };

  int columns_;
  Input input_;
  Clock* clock_ = nullptr;
  int64_t keyIntervalMicros_ = 0;
  std::deque<Event> events_;
  bool breakPending_ = false;
  std::vector<std::string> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  std::vector<Tone> tones_;
  int64_t queueEnds_ = 0;  // when the last tone given ends
  int silences_ = 0;
  int flushes_ = 0;
  int scrolls_ = 0;
  std::string transcript_;
  bool finished_ = false;
};

}  // namespace morvel::testing
