// The working text lives in one buffer laid out as [reserve blanks][label][text]. A continued
// line needs its prefix blanks directly in front of the rest, and everything in front of the
// rest has been printed already, so the prefix is written over those printed bytes: no string
// is built per line and the segment always goes out as one piece.
//
// Breaking. The break rule is taken exactly as it stands wherever it finds a blank behind the
// continuation prefix (the prefix plus the break blank for the three-blank and section cases):
// the next working text is then shorter than this one, so the layout ends, even where a line
// holds only margin and prefix blanks. A first line may also break inside its label when a
// character of the label stays on the line. Where the rule finds no such blank (a word longer
// than the line, an available width of 0 or less, a level-0 width of 3 or less, a label or
// section prefix as wide as the line), the word is cut instead: the line takes available-width
// characters, or the prefix and one character of the heading when that is more, and the rest
// goes on behind the usual continuation prefix with nothing dropped. So a line is never wider
// than the available width unless that width leaves no room behind the prefix. A working text
// that holds nothing of the heading but prefix blanks is written whole as the heading's last
// line.
#include "outline/heading_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "base/error_condition.h"

namespace morvel {

namespace {

constexpr const char* Operation = "layOutHeading";
// The blanks that stand in front of a level-0 heading's text and are never printed.
constexpr size_t Placeholder = 3;
// Alpha and numeric continuations start three columns after the label's first column.
constexpr size_t LabelContinuation = 3;

// Blanks in front of what follows the break blank on a continued line.
size_t continuationBlanks(int level, std::string_view label, const PrintSettings& settings) {
  if (level == 0) return Placeholder;
  if (!settings.numberingOn) return 0;
  if (settings.sectionLabels) return label.size();
  return LabelContinuation;
}

// Every heading the outline reader can give fits on the stack; only larger ones use the heap.
class WorkingBuffer final {
 public:
  explicit WorkingBuffer(size_t size) {
    if (size > local_.size()) heap_.resize(size);
  }
  WorkingBuffer(const WorkingBuffer&) = delete;
  WorkingBuffer& operator=(const WorkingBuffer&) = delete;

  char* data() { return heap_.empty() ? local_.data() : heap_.data(); }

 private:
  std::array<char, 1024> local_;
  std::string heap_;
};

// How much of the working text `text` (`length` bytes, the first `lead` of them prefix blanks,
// `prefix` the continuation prefix) goes on the line: all of it when it fits in `available`
// columns or holds nothing of the heading but the prefix; else up to the rightmost blank at
// positions 1 .. available + 1 (from 1) where a break ends behind the prefix, or (first line)
// behind the label's first character, with `atBlank` set (any other break would repeat the same
// working text for ever); else a cut at the available width, or behind the prefix and one
// character of the heading when that is more.
int64_t lineSegment(const char* text, int64_t length, int64_t lead, int64_t prefix,
                    int64_t available, bool& atBlank) {
  atBlank = false;
  if (available > length || length <= lead) return length;
  const int64_t lowest = std::min<int64_t>(prefix + 1, lead + 2);
  for (int64_t p = std::min(available + 1, length); p >= lowest; --p) {
    if (text[p - 1] == ' ') {
      atBlank = true;
      return p - 1;
    }
  }
  return std::max(available, lead + 1);
}

}  // namespace

void layOutHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings, TextOutput& out) {
  const bool levelZero = level == 0;
  if (levelZero) label = {};
  const int64_t levelIndent = (int64_t{level} - 1) * settings.indentPerLevel;
  const int64_t available = settings.lineWidth - levelIndent;
  const int64_t margin = levelZero ? settings.leftMargin : settings.leftMargin + levelIndent;
  const size_t prefix = continuationBlanks(level, label, settings);
  const size_t hidden = levelZero ? Placeholder : 0;

  WorkingBuffer buffer(prefix + label.size() + text.size());
  char* const work = buffer.data();
  std::fill_n(work, prefix, ' ');
  std::copy(label.begin(), label.end(), work + prefix);
  std::copy(text.begin(), text.end(), work + prefix + label.size());
  const size_t end = prefix + label.size() + text.size();
  size_t start = levelZero ? 0 : prefix;  // the working text is work[start, end)
  size_t heading = prefix;                // the first character of the heading not yet printed

  if (level <= settings.separationLevel) out.endLine();
  if (margin < 0 || margin > std::numeric_limits<int32_t>::max()) {
    throw ErrorCondition(cond::IllegalFunctionCall, Operation);
  }

  for (;;) {
    const int64_t length = static_cast<int64_t>(end - start);
    const int64_t lead = static_cast<int64_t>(heading - start);  // prefix blanks in front
    bool atBlank = false;
    const int64_t segment =
        lineSegment(work + start, length, lead, static_cast<int64_t>(prefix), available, atBlank);

    out.writeBlanks(static_cast<int32_t>(margin));
    out.writeText(std::string_view(work + start + hidden, segment - hidden));
    if (levelZero) {
      out.endLine();
      if (settings.separationLevel == 0) out.endLine();
    } else {
      for (int n = 0; n < settings.lineSpacing; ++n) out.endLine();
    }

    size_t next = start + static_cast<size_t>(segment);
    if (next == end) return;
    if (atBlank) ++next;  // the prefix blanks cover the break blank
    heading = next;
    start = next - prefix;
    std::fill_n(work + start, prefix, ' ');
  }
}

}  // namespace morvel
