// Plain text to a file descriptor (standard output in batch mode and on the command line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/text_sink.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

/// Text held in a buffer and written to a descriptor by `flush` and whenever the buffer is full;
/// a write that a signal interrupts goes on where it stopped. Output that cannot be written (a
/// closed pipe, a full device, an I/O error) is, by `WhenGone`, a terminal that has gone away
/// (batch mode's screen: the run ends as on SIGHUP, `requestTermination`), or the failure of a
/// print target (the command line's screen: a reader that has gone ends the run as SIGPIPE
/// would, quietly; any other failure is kept for `raiseFailure`). Either way nothing more is
/// written. After a termination signal, output is written only as far as the reader takes it
/// within the ending's grace in all (EndingGrace); the rest is dropped.
class BufferedOutput final : public TextSink {
 public:
  /// Output is handed to the host in pieces of about this size.
  static constexpr size_t BlockBytes = 64 * 1024;
  /// What a pipe is made to hold: the most an unprivileged process may ask for by default.
  static constexpr int PipeBytes = 1024 * 1024;

  /// Writes to the descriptor `output`, which it does not own, in pieces of about `blockBytes`.
  /// With `growPipe`, a pipe as `output` is made to hold PipeBytes (where it holds less and the
  /// host allows it) before the first write, so that the writer meets its reader seldom.
  enum class WhenGone { HangUp, Report };
  explicit BufferedOutput(int output, size_t blockBytes = BlockBytes, bool growPipe = false,
                          WhenGone whenGone = WhenGone::HangUp);
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void append(std::string_view text) override {
    if (text.size() > capacity_ - used_) {
      appendLong(text);
      return;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    if (used_ >= blockBytes_) writePending();
  }
  /// The code page 437 glyphs of `bytes` (cp437Glyph of each), in UTF-8.
  void appendGlyphs(std::string_view bytes) {
    commit(putCp437Glyphs(bytes, room(bytes.size() * MaxGlyphBytes)));
  }
  void push_back(char c) { append(std::string_view(&c, 1)); }
  void flush() override { writePending(); }
  /// A pipe as the output is made to hold PipeBytes before the next write, as with `growPipe`.
  void growPipe() { growPipe_ = true; }
  /// WhenGone::Report: raises the condition of the write that failed (DiskFull for a full
  /// device), from `operation`.
  void raiseFailure(const char* operation) override;
  /// The room is in the buffer: what is written there is not copied again.
  char* room(size_t size) override {
    if (size > capacity_ - used_) makeRoom(size);
    return buffer_.get() + used_;
  }
  void commit(const char* end) override {
    used_ = static_cast<size_t>(end - buffer_.get());
    if (used_ >= blockBytes_) writePending();
  }

 private:
  void writePending();
  /// Writes `size` bytes at `data` to the output, by the rules of `WhenGone` and the ending.
  void writeBytes(const char* data, size_t size);
  [[gnu::noinline]] void appendLong(std::string_view text);
  /// Writes what is held and grows the buffer where `size` bytes would still not fit.
  [[gnu::noinline]] void makeRoom(size_t size);

  int output_;
  size_t blockBytes_;
  bool growPipe_;                   // until the next write
  std::unique_ptr<char[]> buffer_;  // taken, not yet written: the first used_ bytes
  size_t capacity_;
  size_t used_ = 0;
  WhenGone whenGone_;
  bool outputGone_ = false;
  int16_t failure_ = 0;  // WhenGone::Report: the condition of the failed write
  EndingWait ending_;    // once over, everything is dropped
};

/// Standard output as the command line's screen, written in blocks of 256 KiB, a pipe grown to
/// PipeBytes once there is something to write, a failure reported (WhenGone::Report); installs
/// the signal handlers.
std::unique_ptr<BufferedOutput> openStandardOutput();

}  // namespace morvel
