// Batch mode: what the screen shows goes to standard output as plain text, answers come from
// standard input one line at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/interfaces/terminal.h"
#include "host/streams/buffered_output.h"

namespace morvel {

/// A terminal without a screen. Drawn bytes are written as their UTF-8 glyphs in the order drawn,
/// each line end as a newline; clearing, scrolling and cursor moves write nothing, tones are
/// silent. No byte below 32 other than the newline is ever written. Output goes through a
/// `BufferedOutput`, flushed by `flush`, before a line is read and by `finish`.
class BatchTerminal final : public Terminal {
 public:
  /// Reads lines from the file descriptor `input` and writes to the descriptor `output`; owns
  /// neither.
  BatchTerminal(int input, int output);
  BatchTerminal(const BatchTerminal&) = delete;
  BatchTerminal& operator=(const BatchTerminal&) = delete;

  /// Always 80: the column model still drives the fit rule.
  int columns() const override { return 80; }
  bool readsKeys() const override { return false; }
  /// Writes the glyph of `byte` as UTF-8 (a blank for 0); where it stands does not matter.
  void drawChar(int row, int column, uint8_t byte) override;
  /// The glyphs of `run`, in one piece.
  void drawRun(int row, int column, std::string_view run) override;
  void scrollTextArea() override {}
  void clearScreen() override {}
  /// Writes a newline.
  void lineEnd() override;
  /// The buffered output, in order with what is drawn. The first text written there is a print
  /// job's: a pipe as the output is then grown to hold more (BufferedOutput::growPipe), so that
  /// its reader meets the program seldom; the dialog leaves the pipe as it was.
  TextSink* plainText() override { return &jobText_; }
  void placeCursor(int, int, bool) override {}
  /// Flushes the buffered output.
  void flush() override;
  /// Writes `line` to standard error.
  void warn(std::string_view line) override;
  void sound(int, int) override {}
  void silence() override {}
  /// Never a key; throws TerminationSignal when one is pending.
  std::optional<Key> pollKey() override;
  /// The next line without "\n" (and without a "\r" before it), cut to 255 bytes; nothing at the
  /// end of input. A line of valid UTF-8 whose every character has a code page 437 byte gives
  /// those bytes, as the same characters typed at a terminal would (the first 255 of them
  /// decide); any other line is taken byte for byte. A SIGINT while waiting gives the empty text
  /// and leaves the break pending.
  std::optional<std::string> readEntry() override;
  /// Consumes a pending SIGINT.
  bool takeBreak() override;
  bool quiet() override;
  /// Flushes; nothing more is left to restore.
  void finish(const std::vector<std::string>& rows) override;

 private:
  /// Fills `buffer_` from the input; false at the end of input or after a SIGINT.
  bool fill();
  int input_;
  std::string buffer_;  // read ahead, not yet taken
  bool ended_ = false;
  BufferedOutput output_;
  // The buffered output as a print job's text: it grows the pipe on the first room taken.
  class JobText final : public TextSink {
   public:
    explicit JobText(BufferedOutput& output) : output_(output) {}
    void append(std::string_view text) override {
      start();
      output_.append(text);
    }
    void flush() override { output_.flush(); }
    char* room(size_t size) override {
      start();
      return output_.room(size);
    }
    void commit(const char* end) override { output_.commit(end); }

   private:
    void start() {
      if (started_) return;
      started_ = true;
      output_.growPipe();
    }
    BufferedOutput& output_;
    bool started_ = false;
  };
  JobText jobText_{output_};
};

}  // namespace morvel
