// The general layout: the frame (heading_frame.h) and the wrap rule (heading_wrap.h) written
// through TextOutput, a call per piece. The one-pass paths write the same lines into a block.
#include "outline/layout/heading_layout.h"

#include <array>
#include <cstring>
#include <string>

#include "base/error_condition.h"
#include "outline/layout/heading_wrap.h"

namespace morvel {

namespace {

// A line's text is built here, to go out as one piece (the target's fit rule takes it whole).
// Every line the outline reader can give fits on the stack; only larger ones use the heap.
class LineBuffer final {
 public:
  explicit LineBuffer(int64_t size) {
    if (static_cast<size_t>(size) > local_.size()) heap_.resize(static_cast<size_t>(size));
  }
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  char* data() { return heap_.empty() ? local_.data() : heap_.data(); }

 private:
  std::array<char, 1024> local_;
  std::string heap_;
};

void copyBytes(char* out, const char* from, size_t count) { std::memcpy(out, from, count); }

}  // namespace

void layOutHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings, TextOutput& out) {
  const HeadingFrame frame = frameHeading(level, text, label, settings);
  if (frame.separated) out.endLine();
  if (!frame.writable()) throw ErrorCondition(cond::IllegalFunctionCall, "layOutHeading");
  LineBuffer buffer(frame.prefix + frame.heading.size());
  char* const line = buffer.data();
  forEachHeadingLine(frame, [&](int64_t blanks, int64_t from, int64_t to) {
    std::memset(line, ' ', static_cast<size_t>(blanks));
    const char* end = frame.heading.copyTo(from, to, line + blanks, copyBytes, copyBytes);
    out.writeBlanks(static_cast<int32_t>(frame.margin));
    out.writeText(std::string_view(line, static_cast<size_t>(end - line)));
    for (int64_t n = 0; n < frame.lineEnds; ++n) out.endLine();
  });
}

}  // namespace morvel
