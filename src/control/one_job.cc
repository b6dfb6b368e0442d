#include "control/one_job.h"

#include <deque>
#include <utility>

#include "console/console.h"
#include "control/job_cycle.h"
#include "host/signals.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"
#include "output/screen_writer.h"

namespace morvel {

namespace {

// Answers the console from a script and passes on to `output` only what is drawn while it is let
// through; breaks, signals and flushes reach the console as they are.
class ScriptedTerminal final : public Terminal {
 public:
  ScriptedTerminal(Terminal& output, const std::vector<std::string>& entries)
      : output_(output), entries_(entries.begin(), entries.end()) {}

  /// While `open` is set, what is drawn reaches the output.
  void letThrough(bool open) { open_ = open; }

  int columns() const override { return output_.columns(); }
  bool readsKeys() const override { return false; }
  void drawChar(int row, int column, uint8_t byte) override {
    if (open_) output_.drawChar(row, column, byte);
  }
  void drawRun(int row, int column, std::string_view run) override {
    if (open_) output_.drawRun(row, column, run);
  }
  void scrollTextArea() override {
    if (open_) output_.scrollTextArea();
  }
  void clearScreen() override {
    if (open_) output_.clearScreen();
  }
  void lineEnd() override {
    if (open_) output_.lineEnd();
  }
  void placeCursor(int row, int column, bool visible) override {
    if (open_) output_.placeCursor(row, column, visible);
  }
  void flush() override { output_.flush(); }
  void sound(int hertz, int ticks) override {
    if (open_) output_.sound(hertz, ticks);
  }
  void silence() override { output_.silence(); }
  std::optional<Key> pollKey() override { return output_.pollKey(); }
  std::optional<std::string> readEntry() override {
    checkTermination();
    if (entries_.empty()) return std::nullopt;
    std::string entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
  }
  bool takeBreak() override { return output_.takeBreak(); }
  void finish(const std::vector<std::string>& rows) override { output_.finish(rows); }

 private:
  Terminal& output_;
  std::deque<std::string> entries_;
  bool open_ = false;
};

// The console as the print target SCRN:, with what the job prints let through to the output.
class JobScreen final : public ScreenWriter {
 public:
  JobScreen(Console& console, ScriptedTerminal& terminal) : console_(console), terminal_(terminal) {}

  int width() const override { return console_.width(); }
  int columnsUsed() const override { return console_.columnsUsed(); }
  void showBytes(std::string_view bytes) override {
    Through through(terminal_);
    console_.showBytes(bytes);
  }
  void showLineEnd() override {
    Through through(terminal_);
    console_.showLineEnd();
  }

 private:
  // Lets the output through for one call, whatever it raises.
  struct Through {
    explicit Through(ScriptedTerminal& terminal) : terminal(terminal) { terminal.letThrough(true); }
    ~Through() { terminal.letThrough(false); }
    ScriptedTerminal& terminal;
  };

  Console& console_;
  ScriptedTerminal& terminal_;
};

}  // namespace

int runOneJob(const JobAnswers& answers, Terminal& output, FileSystem& files, PrinterPorts& ports,
              Clock& clock, std::vector<std::string>& reports) {
  ScriptedTerminal terminal(output, answers.dialogEntries());
  Console console(terminal, files, clock);
  JobScreen screen(console, terminal);
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  JobCycle cycle(console, reader, channel);

  int status;
  try {
    status = cycle.runOneJob(answers.outline, reports);
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  try {
    console.finish();
  } catch (const TerminationSignal& signal) {
    status = 128 + signal.signalNumber;
  }
  // A termination signal wins over the ending it interrupted.
  if (const int signalNumber = pendingTermination(); signalNumber != 0) status = 128 + signalNumber;
  return status;
}

}  // namespace morvel
