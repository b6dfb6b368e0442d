/*
 * Checks numberHeading, which advances the counters for a heading's level and then writes its
 * label in the chosen style, or an empty label when numbering is off. The tests feed runs of
 * levels through one LevelCounters, because each label depends on the headings before it, and
 * compare labels, counters and previousLevel. They also fix the order of the two steps: when a
 * label cannot be made, the counters have already moved on.
 */
#include "outline/numbering/heading_numbering.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error_condition.h"

namespace morvel {
namespace {

PrintSettings settingsFor(const char* style, const char* numbering = "y") {
  PrintSettings settings;
  settings.numberingAnswer = numbering;
  settings.numberingStyle = style;
  settings.chooseLabels();
  return settings;
}

// One heading and its label in three styles. Level 0 gets no label and leaves the numbering alone,
// so 2.2 is followed by 2.3 across it. A skipped level counts as used: after 3. comes 3.1.1, and
// the next level 2 heading is 3.2.
struct LabelRow {
  int16_t level;
  const char* alpha;
  const char* numeric;
  const char* section;
};

// Fifteen headings in file order; level 0 and a skipped level among them.
constexpr LabelRow Outline[] = {
    {1, "A: ", "1: ", "1. "},    {2, "1: ", "1: ", "1.1 "},   {2, "2: ", "2: ", "1.2 "},
    {1, "B: ", "2: ", "2. "},    {2, "1: ", "1: ", "2.1 "},   {3, "a: ", "1: ", "2.1.1 "},
    {3, "b: ", "2: ", "2.1.2 "}, {2, "2: ", "2: ", "2.2 "},   {0, "", "", ""},
    {2, "3: ", "3: ", "2.3 "},   {1, "C: ", "3: ", "3. "},    {3, "a: ", "1: ", "3.1.1 "},
    {2, "2: ", "2: ", "3.2 "},   {3, "a: ", "1: ", "3.2.1 "}, {1, "D: ", "4: ", "4. "},
};

TEST(HeadingNumbering, OutlineInEveryStyle) {
  struct Style {
    const char* answer;
    // Points to the column of LabelRow that holds the expected labels, so answers that mean the
    // same style share one column. "Sec" and "x" both fall to numeric: a section style needs
    // exactly "S" or "s".
    const char* LabelRow::*label;
  };
  constexpr Style Styles[] = {
      {"A", &LabelRow::alpha},   {"a", &LabelRow::alpha},     {"N", &LabelRow::numeric},
      {"x", &LabelRow::numeric}, {"Sec", &LabelRow::numeric}, {"S", &LabelRow::section},
      {"s", &LabelRow::section},
  };
  for (const Style& style : Styles) {
    const PrintSettings settings = settingsFor(style.answer);
    LevelCounters counters;
    // A leftover value shows whether the label is replaced rather than added to.
    std::string label = "stale";
    int heading = 0;
    for (const LabelRow& row : Outline) {
      ++heading;
      numberHeading(row.level, settings, counters, label);
      EXPECT_EQ(label, row.*style.label) << "style " << style.answer << ", heading " << heading;
    }
  }
}

TEST(HeadingNumbering, CountersAdvanceTheSameWithNumberingOff) {
  // Answers that merely begin with a yes, such as "yes" or "Y " with its blank, leave numbering
  // off just as "n" does.
  for (const char* answer : {"n", "yes", "", "Y "}) {
    LevelCounters on;
    LevelCounters off;
    std::string onLabel;
    std::string offLabel = "stale";
    for (const LabelRow& row : Outline) {
      numberHeading(row.level, settingsFor("A"), on, onLabel);
      numberHeading(row.level, settingsFor("A", answer), off, offLabel);
      EXPECT_EQ(offLabel, "") << "answer '" << answer << "' level " << row.level;
      EXPECT_EQ(off.counter, on.counter) << "answer '" << answer << "' level " << row.level;
      EXPECT_EQ(off.previousLevel, on.previousLevel) << "answer '" << answer << "'";
    }
  }
}

TEST(HeadingNumbering, FirstHeadingAndAShallowerOneAfterIt) {
  const PrintSettings settings = settingsFor("A");
  LevelCounters counters;
  std::string label;
  // Counters start at 1 and going deeper does not advance them, so a first heading at level 2 is
  // "1: ". The level 1 heading after it is shallower than the previous one, which advances its
  // counter from 1 to 2 and gives "B: ".
  numberHeading(2, settings, counters, label);
  EXPECT_EQ(label, "1: ");
  numberHeading(1, settings, counters, label);
  EXPECT_EQ(label, "B: ");
  LevelCounters deep;
  numberHeading(7, settings, deep, label);
  EXPECT_EQ(label, "a: ");
  EXPECT_EQ(deep.previousLevel, 7);
}

// The nth heading in a row at one level: its label, or condition 5 when `label` is null.
struct FarCase {
  const char* style;
  int16_t level;
  int nth;
  const char* label;
};

// Letter labels are single bytes counted up from the first letter, past the alphabet: level 1
// number 27 is 64 + 27 = 91, "[", and number 191 is byte 255, the last one. Lower case starts at
// 97, so it ends at 159. Number labels end at 207 in each style.
constexpr FarCase FarCases[] = {
    {"A", 1, 27, "[: "},     {"A", 1, 33, "a: "},       {"A", 1, 191, "\xFF: "},
    {"A", 1, 192, nullptr},  {"A", 3, 26, "z: "},       {"A", 3, 27, "{: "},
    {"A", 3, 159, "\xFF: "}, {"A", 3, 160, nullptr},    {"A", 2, 207, "207: "},
    {"A", 2, 208, nullptr},  {"N", 1, 12, "12: "},      {"N", 1, 207, "207: "},
    {"N", 1, 208, nullptr},  {"N", 20, 208, nullptr},   {"S", 1, 207, "207. "},
    {"S", 1, 208, nullptr},  {"S", 3, 207, "1.1.207 "}, {"S", 3, 208, nullptr},
};

TEST(HeadingNumbering, LargestCountersAndTheOnePast) {
  for (const FarCase& c : FarCases) {
    const PrintSettings settings = settingsFor(c.style);
    LevelCounters counters;
    std::string label;
    // Stops one heading short, so that the one that may raise runs below, inside the try block.
    for (int n = 1; n < c.nth; ++n) numberHeading(c.level, settings, counters, label);
    if (c.label != nullptr) {
      numberHeading(c.level, settings, counters, label);
      EXPECT_EQ(label, c.label) << c.style << " level " << c.level << " #" << c.nth;
      continue;
    }
    try {
      numberHeading(c.level, settings, counters, label);
      ADD_FAILURE() << "no condition: " << c.style << " level " << c.level << " #" << c.nth;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::IllegalFunctionCall) << c.style << " level " << c.level;
      EXPECT_STREQ(e.operation(), "numberHeading");
    }
    // The counter update comes before the label fails.
    EXPECT_EQ(counters.counter[c.level - 1], c.nth) << c.style << " level " << c.level;
    EXPECT_EQ(counters.previousLevel, c.level) << c.style << " level " << c.level;
  }
}

TEST(HeadingNumbering, SectionComponentOfAShallowerLevelPastItsLargest) {
  LevelCounters counters;
  // Set by hand to one past the largest. The new heading's own counter is a valid 1, but a section
  // label also spells out the levels above it, so level 1 makes it fail.
  counters.counter[0] = 208;
  counters.previousLevel = 1;
  std::string label;
  EXPECT_THROW(numberHeading(2, settingsFor("S"), counters, label), ErrorCondition);
}

TEST(HeadingNumbering, SectionLabelOfLevelTwenty) {
  LevelCounters counters;
  std::string label;
  numberHeading(20, settingsFor("s"), counters, label);
  EXPECT_EQ(label, "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1 ");
  // 20 digits, 19 dots between them and the closing blank.
  EXPECT_EQ(label.size(), 40u);
}

TEST(HeadingNumbering, LevelAboveTwentyWithNumberingOnRaises) {
  for (const char* style : {"A", "N", "S"}) {
    LevelCounters counters;
    std::string label;
    numberHeading(3, settingsFor(style), counters, label);
    // Taken after a valid heading, to show that the failing one leaves the counters as they were
    // and changes only previousLevel.
    const LevelCounters before = counters;
    try {
      numberHeading(21, settingsFor(style), counters, label);
      ADD_FAILURE() << "no condition in style " << style;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::IllegalFunctionCall) << style;
      EXPECT_STREQ(e.operation(), "numberHeading");
    }
    EXPECT_EQ(counters.counter, before.counter) << style;
    EXPECT_EQ(counters.previousLevel, 21) << style;
  }
}

// Levels the reader may hand over beyond 1 to 20 never reach outside the counters (the
// sanitizers watch the accesses) and never change a counter of their own.
TEST(HeadingNumbering, LevelsOutsideTheCountersWithNumberingOff) {
  struct Case {
    int16_t level;
    int16_t previousAfter;
  };
  // Levels of 0 and below leave previousLevel at 5, while levels above 20 are remembered although
  // they have no counter.
  constexpr Case Cases[] = {{0, 5}, {-1, 5}, {-32768, 5}, {21, 21}, {99, 99}, {32767, 32767}};
  const PrintSettings settings = settingsFor("A", "n");
  for (const Case& c : Cases) {
    // The second pass gives the level twice in a row, the case in which a level with a counter
    // would advance it.
    for (int repeat = 0; repeat < 2; ++repeat) {
      LevelCounters counters;
      std::string label = "stale";
      numberHeading(5, settings, counters, label);
      // Brings the counter of level 5 to 2, so that an unwanted reset to 1 would show as well.
      numberHeading(5, settings, counters, label);
      const LevelCounters before = counters;
      numberHeading(c.level, settings, counters, label);
      if (repeat == 1) numberHeading(c.level, settings, counters, label);
      EXPECT_EQ(label, "") << "level " << c.level;
      EXPECT_EQ(counters.counter, before.counter) << "level " << c.level;
      EXPECT_EQ(counters.previousLevel, c.previousAfter) << "level " << c.level;
    }
  }
}

TEST(HeadingNumbering, ShallowerHeadingAfterADeepOneResetsUpToTwenty) {
  const PrintSettings settings = settingsFor("N", "n");
  LevelCounters counters;
  std::string label;
  // The three headings at level 20 count 1, 2, 3; the two at level 25 count nothing. Numbering is
  // off because level 25 would raise with it on.
  for (int16_t level : {1, 19, 20, 20, 20, 25, 25}) numberHeading(level, settings, counters, label);
  EXPECT_EQ(counters.counter[19], 3);
  EXPECT_EQ(counters.previousLevel, 25);
  // Shallower than 25, so level 19 goes from 1 to 2 and the deeper counter of level 20 returns to
  // 1, while level 1 keeps its value.
  numberHeading(19, settings, counters, label);
  EXPECT_EQ(counters.counter[18], 2);
  EXPECT_EQ(counters.counter[19], 1);
  EXPECT_EQ(counters.counter[0], 1);

  const PrintSettings numbered = settingsFor("N");
  numberHeading(20, numbered, counters, label);
  EXPECT_EQ(label, "1: ");
}

TEST(HeadingNumbering, CountersHoldAtTheirTopWhileNumberingIsOff) {
  const PrintSettings settings = settingsFor("N", "n");
  LevelCounters counters;
  std::string label;
  // The first heading leaves the counter at 1 and each later one adds 1 until 32767, the top of
  // int16_t; the remaining headings must not wrap it. With numbering on, the label would already
  // fail at 208.
  for (int n = 0; n < 40000; ++n) numberHeading(1, settings, counters, label);
  EXPECT_EQ(counters.counter[0], 32767);
}

}  // namespace
}  // namespace morvel
