// Numbering and layout of a run of headings under random settings. For every heading: the label
// is empty exactly when it must be and otherwise ends in a blank; the layout ends within a bound
// on its calls; every line starts with the margin and indent blanks; the separating line end
// comes first when the level asks for one; and the non-blank characters printed are exactly
// those of label and text, in order. A condition 5 (a label that cannot be formed, a negative
// count of blanks) ends the run as it ends the program, with nothing of that heading printed.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/print_settings.h"
#include "outline/layout/heading_layout.h"
#include "outline/layout/text_output.h"
#include "outline/numbering/heading_numbering.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::string nonBlank(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

// Keeps only what the checks need, so long runs of blanks or line ends cost nothing.
class CheckingOutput final : public morvel::TextOutput {
 public:
  void start(int64_t margin, int64_t callLimit) {
    margin_ = margin;
    callLimit_ = callLimit;
    calls_ = 0;
    printed_.clear();
    firstCall_ = None;
    expectBlanks_ = true;
  }

  // Each line is two pieces: the margin and indent blanks, then the line's text.
  void writeText(std::string_view text) override {
    count(Text);
    if (expectBlanks_) {
      if (text.size() != static_cast<size_t>(margin_) || !nonBlank(text).empty())
        fail("margin and indent blanks of the wrong count");
    } else {
      printed_ += nonBlank(text);
    }
    expectBlanks_ = !expectBlanks_;
  }
  void writeBlanks(int32_t count) override {
    this->count(Blanks);
    if (count < 0) fail("a negative count of blanks");
    if (expectBlanks_ && count != margin_) fail("margin and indent blanks of the wrong count");
    expectBlanks_ = !expectBlanks_;
  }
  void endLine() override {
    count(LineEnd);
    if (!expectBlanks_) fail("a line end between margin and text");
  }

  enum Kind { None, Text, Blanks, LineEnd };
  const std::string& printed() const { return printed_; }
  Kind firstCall() const { return firstCall_; }
  int64_t calls() const { return calls_; }
  bool betweenLines() const { return expectBlanks_; }

 private:
  void count(Kind kind) {
    if (firstCall_ == None) firstCall_ = kind;
    if (++calls_ > callLimit_) fail("the layout does not end");
  }

  int64_t margin_ = 0;
  int64_t callLimit_ = 0;
  int64_t calls_ = 0;
  std::string printed_;
  Kind firstCall_ = None;
  bool expectBlanks_ = true;
};

// Mostly small values, where the layout decides things; now and then an extreme.
int16_t setting(FuzzedDataProvider& in, int low, int high) {
  static constexpr int16_t Extremes[] = {-32768, -256, -1, 0, 1, 80, 255, 256, 32767};
  uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick >= 240) return Extremes[pick % sizeof Extremes / sizeof Extremes[0]];
  return static_cast<int16_t>(low + pick % (high - low + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static const char* const Answers[] = {"y", "Y", "n", "yes", ""};
  static const char* const Styles[] = {"A", "a", "S", "s", "N", "x", "Sec"};
  morvel::PrintSettings settings;
  settings.indentPerLevel = setting(in, -2, 8);
  settings.lineSpacing = setting(in, -1, 3);
  settings.separationLevel = setting(in, -1, 9);
  settings.numberingAnswer = Answers[in.ConsumeIntegralInRange<int>(0, 4)];
  settings.numberingStyle = Styles[in.ConsumeIntegralInRange<int>(0, 6)];
  settings.chooseLabels();
  settings.leftMargin = setting(in, -1, 20);
  settings.lineWidth = setting(in, -2, 90);

  morvel::LevelCounters counters;
  CheckingOutput out;
  std::string label;
  for (int heading = 0; heading < 64 && in.remaining_bytes() > 0; ++heading) {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    int16_t level = pick < 224 ? static_cast<int16_t>(pick % 22) : static_cast<int16_t>(pick % 100);
    // A large line spacing multiplies the calls; keep such texts short so runs stay fast.
    size_t longest = settings.lineSpacing > 8 ? 12 : 254;
    std::string text = in.ConsumeRandomLengthString(longest);
    std::replace(text.begin(), text.end(), '\0', '.');  // the reader never gives a byte 0

    try {
      morvel::numberHeading(level, settings, counters, label);
    } catch (const morvel::ErrorCondition& condition) {
      if (condition.code() != morvel::cond::IllegalFunctionCall) fail("numbering: not condition 5");
      return 0;
    }
    bool wantLabel = level != 0 && settings.numberingOn;
    if (wantLabel != !label.empty()) fail("a label where none belongs, or none where one does");
    if (!label.empty() && label.back() != ' ') fail("a label that does not end in a blank");

    int64_t indent = level == 0 ? 0 : (int64_t{level} - 1) * settings.indentPerLevel;
    int64_t lines = static_cast<int64_t>(label.size() + text.size()) + 2;
    int64_t perLine = 2 + std::max<int64_t>(settings.lineSpacing, 0) + 2;
    out.start(settings.leftMargin + indent, 1 + lines * perLine);
    try {
      morvel::layOutHeading(level, text, label, settings, out);
    } catch (const morvel::ErrorCondition& condition) {
      if (condition.code() != morvel::cond::IllegalFunctionCall) fail("layout: not condition 5");
      if (settings.leftMargin + indent >= 0) fail("condition 5 with a margin that can be written");
      if (!out.printed().empty() || out.calls() > 1) fail("output before condition 5");
      return 0;
    }
    if (settings.leftMargin + indent < 0) fail("a negative margin without condition 5");
    bool separated = level <= settings.separationLevel;
    if ((out.firstCall() == CheckingOutput::LineEnd) != separated)
      fail("the separating line end is missing or misplaced");
    if (!out.betweenLines()) fail("margin blanks without the text of their line");
    if (out.printed() != nonBlank(label) + nonBlank(text)) fail("printed characters differ");
  }
  return 0;
}
