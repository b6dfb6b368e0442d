// Where the layout writes its lines.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvel {

/// The writing side of the print channel, apart so the layout can be tested on a recorder.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  /// Writes `text` without a line end (the target's fit rule applies to the whole text).
  virtual void writeText(std::string_view text) = 0;
  /// Exactly `writeText` of `count` blanks, without building them (count >= 0).
  virtual void writeBlanks(int32_t count) = 0;
  /// Writes one line end.
  virtual void endLine() = 0;
};

/// Free room of a target's output block that a heading may be written into directly: the
/// bytes from `next` up to `end`. The writer moves `next` past what it wrote.
struct OutputSpan {
  char* next = nullptr;
  char* end = nullptr;
};

}  // namespace morvel
