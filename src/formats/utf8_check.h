// Whether a file is UTF-8, checked as it is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvel {

/// Checks bytes piece by piece as UTF-8 (the shortest form of each character, no surrogate,
/// nothing past U+10FFFF), counting lines.
class Utf8Check {
 public:
  /// Checks the next `size` bytes; false at the first byte that is no part of valid UTF-8,
  /// `line` then being its line. Nothing may be fed after a false.
  bool feed(const char* data, size_t size);
  /// True when the bytes fed so far end with a whole character (so: at the end of the file).
  bool complete() const { return needed_ == 0; }
  /// The line (from 1) of the last byte checked.
  int64_t line() const { return line_; }

 private:
  int needed_ = 0;         // continuation bytes still to come
  char32_t value_ = 0;     // the character so far
  char32_t smallest_ = 0;  // the least value its length may hold
  int64_t line_ = 1;
};

}  // namespace morvel
