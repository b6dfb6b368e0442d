// The one loop that writes bytes to a descriptor until they have all gone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace morvel {

/// The grace one output gives its reader once the run is ending: from the first write after a
/// termination signal, EndingGrace in all to take more; after that nothing more is written.
class EndingWait final {
 public:
  /// True while no termination signal has arrived; after one, true when `fd` takes more before
  /// the grace is over, and false from the first time it does not.
  bool readerTakesMore(int fd);
  /// True once the grace is over.
  bool over() const { return over_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool over_ = false;
};

/// How a `writeAll` ended.
enum class WriteEnd {
  Written,      // every byte went
  Failed,       // a write failed with `error`
  TookNothing,  // a write took no byte and reported no error
  Full,         // the descriptor is non-blocking and full, and the caller does not wait (EAGAIN)
  Ended,        // the run is ending and the reader took nothing more within its grace
};

/// What a `writeAll` did: `written` bytes went before it ended as `end` says.
struct WriteResult {
  size_t written = 0;
  WriteEnd end = WriteEnd::Written;
  int error = 0;  // the errno of a write that Failed (EAGAIN when Full), else 0
};

/// What a caller adds to the loop; the defaults write as plainly as the host allows.
struct WriteRules {
  /// Called when the descriptor is non-blocking and full, with the bytes written so far: true
  /// to write again (having waited), false to end Full. Left empty: the write ends Full.
  std::function<bool(size_t written)> whenFull;
  /// Given, once the run is ending, only what the reader takes within this output's grace is
  /// written, in pieces that a pipe with room takes without blocking (a write that would wait
  /// has no signal left to cut it short).
  EndingWait* ending = nullptr;
  /// A write cut short by a signal looks for a termination signal before it goes on (and
  /// throws `TerminationSignal`); else it just goes on where it stopped.
  bool interruptSeesTermination = false;
  /// The writes cannot raise SIGPIPE even where it is not ignored: a reader that has gone is a
  /// write that Failed with EPIPE.
  bool holdPipeSignal = false;
};

/// Writes the `size` bytes at `data` to descriptor `fd`, going on where a signal interrupted a
/// write, until all have gone or the writing ends as `WriteResult::end` says. Throws only what
/// `rules.whenFull` throws and, with `interruptSeesTermination`, `TerminationSignal`.
WriteResult writeAll(int fd, const char* data, size_t size, const WriteRules& rules = {});

}  // namespace morvel
