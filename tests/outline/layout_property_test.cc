// Random headings and settings, laid out and checked against what must hold for every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "outline/layout/heading_layout.h"
#include "outline/numbering/heading_numbering.h"
#include "support/condition_of.h"
#include "support/recording_output.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

using testing::RecordingOutput;
using Calls = std::vector<RecordingOutput::Call>;

struct Case {
  PrintSettings settings;
  int level = 0;
  std::string label;
  std::string text;
};

std::string describe(const Case& c) {
  std::ostringstream s;
  s << "level " << c.level << " label '" << c.label << "' text '" << c.text << "' margin "
    << c.settings.leftMargin << " indent " << c.settings.indentPerLevel << " width "
    << c.settings.lineWidth << " spacing " << c.settings.lineSpacing << " separation "
    << c.settings.separationLevel << " numbering " << c.settings.numberingAnswer << " style "
    << c.settings.numberingStyle;
  return s.str();
}

std::string nonBlank(std::string_view text) {
  std::string kept;
  for (char ch : text) {
    if (ch != ' ') kept += ch;
  }
  return kept;
}

// Blanks in front of a continued line's text, break blank included.
size_t continuation(const Case& c) {
  if (c.level == 0) return 3;
  if (!c.settings.numberingOn) return 0;
  return c.settings.sectionLabels ? c.label.size() : 3;
}

// The layout rules followed word for word on plain strings. Empty where they never end: where
// the break search finds no blank, or finds one inside the continuation prefix (from there the
// working text never gets shorter, and the same search gives the same break for ever).
std::optional<Calls> literalLayout(const Case& c) {
  const PrintSettings& s = c.settings;
  const bool zero = c.level == 0;
  const int64_t indent = (int64_t{c.level} - 1) * s.indentPerLevel;
  const int64_t available = s.lineWidth - indent;
  const int64_t margin = zero ? s.leftMargin : s.leftMargin + indent;
  const int64_t prefix = static_cast<int64_t>(continuation(c));
  std::string working = zero ? "   " + c.text : c.label + c.text;
  RecordingOutput out;
  if (c.level <= s.separationLevel) out.endLine();
  if (margin < 0) return std::nullopt;
  for (;;) {
    const int64_t length = static_cast<int64_t>(working.size());
    int64_t segment = -1;
    if (available > length) {
      segment = length;
    } else {
      for (int64_t p = available + 1; p >= 1; --p) {
        if (p <= length && working[p - 1] == ' ') {
          segment = p - 1;
          break;
        }
      }
      if (segment < prefix) return std::nullopt;
    }
    out.writeBlanks(static_cast<int32_t>(margin));
    out.writeText(zero ? working.substr(3, segment - 3) : working.substr(0, segment));
    const int lineEnds = zero ? 1 + (s.separationLevel == 0) : std::max<int>(s.lineSpacing, 0);
    for (int n = 0; n < lineEnds; ++n) out.endLine();
    const std::string rest = working.substr(segment);
    if (rest.empty()) return out.calls();
    if (zero) {
      working = "   " + rest.substr(1);
    } else if (!s.numberingOn) {
      working = rest.substr(1);
    } else if (s.sectionLabels) {
      working = std::string(c.label.size(), ' ') + rest.substr(1);
    } else {
      working = "  " + rest;
    }
  }
}

// Everything that must hold for a heading that was laid out without a condition; "" when it
// does.
std::string check(const Case& c, const Calls& calls) {
  const PrintSettings& s = c.settings;
  const bool zero = c.level == 0;
  const int64_t indent = (int64_t{c.level} - 1) * s.indentPerLevel;
  const int64_t available = s.lineWidth - indent;
  const size_t margin = static_cast<size_t>(zero ? s.leftMargin : s.leftMargin + indent);
  const size_t lineEnds = zero ? 1 + (s.separationLevel == 0) : std::max<int>(s.lineSpacing, 0);
  const bool widthHolds = available > static_cast<int64_t>(continuation(c));

  size_t at = 0;
  if (c.level <= s.separationLevel) {
    if (calls.empty() || !calls[0].lineEnd) return "no separating line end";
    ++at;
  }
  std::string printed;
  size_t lines = 0;
  while (at < calls.size()) {
    if (at + 1 >= calls.size() || calls[at].lineEnd || calls[at + 1].lineEnd) {
      return "a line is not margin text and segment text";
    }
    if (calls[at].text != std::string(margin, ' ')) return "wrong margin blanks";
    const std::string& segment = calls[at + 1].text;
    const size_t used = segment.size() + (zero ? 3 : 0);
    if (widthHolds && static_cast<int64_t>(used) > available) {
      return "line " + std::to_string(lines + 1) + " wider than the available width";
    }
    printed += segment;
    at += 2;
    for (size_t n = 0; n < lineEnds; ++n, ++at) {
      if (at >= calls.size() || !calls[at].lineEnd) return "wrong number of line ends";
    }
    ++lines;
  }
  if (lines == 0) return "no line";
  if (nonBlank(printed) != nonBlank(zero ? c.text : c.label + c.text)) {
    return "printed '" + printed + "'";
  }
  return "";
}

class CaseMaker {
 public:
  explicit CaseMaker(uint32_t seed) : random_(seed) {}
  const testing::SeededRandom& random() const { return random_; }

  Case next() {
    Case c;
    PrintSettings& s = c.settings;
    s.lineWidth = static_cast<int16_t>(pick(-5, 40));
    s.leftMargin = static_cast<int16_t>(pick(0, 10));
    s.indentPerLevel = static_cast<int16_t>(pick(-3, 6));
    s.lineSpacing = static_cast<int16_t>(pick(-1, 3));
    s.separationLevel = static_cast<int16_t>(pick(-1, 3));
    static constexpr const char* Styles[][2] = {{"y", "A"}, {"Y", "N"}, {"y", "S"}, {"n", "A"}};
    const auto& style = Styles[pick(0, 3)];
    s.numberingAnswer = style[0];
    s.numberingStyle = style[1];
    s.chooseLabels();
    c.level = pick(0, 25);
    c.label = labelFor(c.level, s);
    c.text = makeText();
    return c;
  }
  /// A case whose text is longer than the layout's stack buffer (1024 bytes), so that the
  /// heading is laid out in its heap buffer instead.
  Case nextLong() {
    Case c = next();
    while (c.text.size() <= 1100) c.text += " " + makeText();
    return c;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Counters anywhere up to their largest, so labels run from "A: " to long section labels.
  std::string labelFor(int level, const PrintSettings& s) {
    LevelCounters counters;
    for (size_t n = 0; n < counters.counter.size(); ++n) {
      const char start = s.labelScheme[n];
      const int largest = start == 'A' ? 191 : start == 'a' ? 159 : 207;
      counters.counter[n] = static_cast<int16_t>(pick(0, 1) ? pick(1, 3) : pick(1, largest));
    }
    std::string label;
    if (testing::conditionOf(
            [&] { numberHeading(static_cast<int16_t>(level), s, counters, label); })) {
      label.clear();  // deeper than the scheme; the layout must cope without a label
    }
    return label;
  }

  std::string makeText() {
    static constexpr char Letters[] = "abcdefghijXYZ0123.:\t\xB0\xFF";
    auto letter = [this] { return Letters[pick(0, sizeof Letters - 2)]; };
    std::string text;
    switch (pick(0, 4)) {
      case 0:
        break;
      case 1:
        text.assign(pick(1, 30), ' ');
        break;
      case 2:
        for (int n = pick(10, 60); n > 0; --n) text += letter();
        break;
      default:
        for (int words = pick(1, 12); words > 0; --words) {
          text.append(pick(0, 1) ? 1 : pick(0, 3), ' ');
          for (int n = pick(0, 12); n > 0; --n) text += letter();
        }
        if (pick(0, 3) == 0) text.append(pick(1, 3), ' ');
    }
    return text;
  }

  testing::SeededRandom random_;
};

// How the layouts of a run of cases went.
struct Outcomes {
  int literal = 0;
  int cut = 0;
  int raised = 0;
};

// Lays `c` out and holds the result to every rule; counts which kind of layout it was.
void layOutAndCheck(const Case& c, Outcomes& outcomes) {
  const size_t budget = 16 * (c.label.size() + c.text.size() + 4);
  RecordingOutput out(budget);
  try {
    layOutHeading(c.level, c.text, c.label, c.settings, out);
  } catch (const ErrorCondition& e) {
    ASSERT_EQ(e.code(), cond::IllegalFunctionCall) << describe(c);
    const int64_t margin =
        c.level == 0 ? c.settings.leftMargin
                     : c.settings.leftMargin + (int64_t{c.level} - 1) * c.settings.indentPerLevel;
    ASSERT_LT(margin, 0) << describe(c);
    ++outcomes.raised;
    return;
  } catch (const std::length_error&) {
    FAIL() << "did not end: " << describe(c);
  }
  ASSERT_EQ(check(c, out.calls()), "") << describe(c);
  if (const std::optional<Calls> expected = literalLayout(c)) {
    ASSERT_EQ(out.calls(), *expected) << describe(c);
    ++outcomes.literal;
  } else {
    ++outcomes.cut;
  }
}

TEST(LayoutProperty, RandomHeadingsEndAndPrintEveryCharacterOnce) {
  Outcomes outcomes;
  for (uint32_t seed : {1u, 2u, 3u}) {
    CaseMaker maker(seed);
    TRACE_SEED(maker.random());
    for (int n = 0; n < 10000; ++n) {
      ASSERT_NO_FATAL_FAILURE(layOutAndCheck(maker.next(), outcomes));
    }
  }
  // Every kind of heading must have come up, or the checks above proved little.
  EXPECT_GT(outcomes.literal, 4000);
  EXPECT_GT(outcomes.cut, 2000);
  EXPECT_GT(outcomes.raised, 500);
}

// The same rules for headings too long for the layout's stack buffer.
TEST(LayoutProperty, HeadingsBeyondTheStackBuffer) {
  Outcomes outcomes;
  CaseMaker maker(4);
  TRACE_SEED(maker.random());
  for (int n = 0; n < 1500; ++n)
    ASSERT_NO_FATAL_FAILURE(layOutAndCheck(maker.nextLong(), outcomes));
  EXPECT_GT(outcomes.literal + outcomes.cut, 1000);
}

}  // namespace
}  // namespace morvel
