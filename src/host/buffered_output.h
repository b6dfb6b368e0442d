// Plain text to a file descriptor (standard output in batch mode and on the command line).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/text_sink.h"

namespace morvel {

/// Text held in a buffer and written to a descriptor by `flush` and whenever the buffer is full;
/// a write that a signal interrupts goes on where it stopped. Output that cannot be written (a
/// closed pipe, a full device, an I/O error) is a terminal that has gone away: the run ends as on
/// SIGHUP (`requestTermination`), and nothing more is written. After a termination signal,
/// output is written only as far as the reader takes it within a twentieth of a second in all;
/// the rest is dropped.
class BufferedOutput final : public TextSink {
 public:
  /// Writes to the descriptor `output`, which it does not own.
  explicit BufferedOutput(int output);
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void append(std::string_view text) override {
    pending_.append(text);
    if (pending_.size() >= BlockBytes) writePending();
  }
  /// The code page 437 glyphs of `bytes` (cp437Glyph of each), in UTF-8.
  void appendGlyphs(std::string_view bytes) {
    appendCp437Glyphs(bytes, pending_);
    if (pending_.size() >= BlockBytes) writePending();
  }
  void push_back(char c) {
    pending_.push_back(c);
    if (pending_.size() >= BlockBytes) writePending();
  }
  void flush() override { writePending(); }

 private:
  // Output is handed to the host in pieces of about this size.
  static constexpr size_t BlockBytes = 64 * 1024;
  void writePending();
  /// The run is ending: true when the output takes more before the ending's short wait is over;
  /// else from now on everything is dropped.
  bool readerTakesMoreBeforeTheEnd();

  int output_;
  std::string pending_;  // taken, not yet written
  bool outputGone_ = false;
  bool dropping_ = false;  // the run is ending and the reader took too long
  std::optional<std::chrono::steady_clock::time_point> endingDeadline_;
};

/// Standard output for the command line's one job; installs the signal handlers.
std::unique_ptr<BufferedOutput> openStandardOutput();

}  // namespace morvel
