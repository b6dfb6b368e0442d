// Where plain text output goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvel {

/// Takes text and passes it on in order; `flush` hands on what is held back.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void append(std::string_view text) = 0;
  virtual void flush() = 0;
  /// Raises the condition of output that could not be written, from `operation`, for a sink
  /// that keeps it (the command line's screen); by default nothing.
  virtual void raiseFailure(const char* operation) { (void)operation; }
  /// Room for `size` bytes to be written in place behind what the sink holds; `commit` then
  /// takes the bytes from the room's start up to `end`. A sink with a buffer gives the room in
  /// it, so nothing is copied; by default the room is a spare buffer that `commit` appends.
  /// Nothing else may be called between the two.
  virtual char* room(size_t size) {
    if (spare_.size() < size) spare_.resize(size);
    return spare_.data();
  }
  virtual void commit(const char* end) {
    append(std::string_view(spare_.data(), static_cast<size_t>(end - spare_.data())));
  }

 private:
  std::string spare_;
};

}  // namespace morvel
