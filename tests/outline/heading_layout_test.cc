/*
 * Checks layOutHeading against expected output, both for whole printouts and for the separate
 * calls that one heading makes. A short layout record becomes PrintSettings through settingsFor,
 * the heading is laid out into a RecordingOutput, and the recording is compared as rendered text,
 * as lines, as single calls or as the compact string from notation. Only the printout test gets
 * its labels from numberHeading; the other tests hand in labels of their own, so label and
 * numbering settings have to agree in each table entry.
 */
#include "outline/layout/heading_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_condition.h"
#include "outline/numbering/heading_numbering.h"
#include "support/recording_output.h"

namespace morvel {
namespace {

using testing::RecordingOutput;

// Tables write a blank as a middle dot.
std::string undot(std::string_view dotted) {
  std::string plain;
  for (size_t i = 0; i < dotted.size(); ++i) {
    // At the last byte, compare sees a piece of only one byte, which cannot equal the two-byte
    // dot, so a plain character at the end takes the other branch and nothing past the text is
    // read.
    if (dotted.compare(i, 2, "\xC2\xB7") == 0) {
      plain += ' ';
      // The dot is two bytes in UTF-8: the loop's own step passes one and this step the other.
      // Without it the second byte would land in the result as a stray character.
      ++i;
    } else {
      plain += dotted[i];
    }
  }
  return plain;
}

// The calls in a compact form: [text] for each text, / for each line end, blanks as dots.
std::string notation(const RecordingOutput& out) {
  std::string result;
  // An empty text still gives [], so the tables can tell a line written with an empty margin or
  // segment from a line end on its own: [][ab]/ is margin call, text call, line end.
  for (const RecordingOutput::Call& call : out.calls()) {
    if (call.lineEnd) {
      result += '/';
      continue;
    }
    result += '[';
    // Both branches must be std::string because a blank grows to the two bytes of the dot while
    // another character stays a single byte.
    for (char c : call.text) result += c == ' ' ? std::string("\xC2\xB7") : std::string(1, c);
    result += ']';
  }
  return result;
}

// The defaults suit the call tables: entries name just the fields they are about with designated
// initializers, so changing a default here changes the expected calls of the entries that leave it
// out. Designated initializers also have to follow the order of these fields.
struct Layout {
  int16_t margin = 2;
  int16_t indent = 3;
  int16_t width = 10;
  int16_t spacing = 1;
  // A separating line end comes before headings whose level is at or below this value, so -1 turns
  // it off even for level 0.
  int16_t separation = -1;
  const char* numbering = "n";
  const char* style = "A";
};

PrintSettings settingsFor(const Layout& layout) {
  PrintSettings settings;
  settings.leftMargin = layout.margin;
  settings.indentPerLevel = layout.indent;
  settings.lineWidth = layout.width;
  settings.lineSpacing = layout.spacing;
  settings.separationLevel = layout.separation;
  settings.numberingAnswer = layout.numbering;
  settings.numberingStyle = layout.style;
  // This call takes no arguments, so it can work only from what the settings already hold; the
  // numbering answer and the style have to be stored before it.
  settings.chooseLabels();
  return settings;
}

struct Heading {
  int16_t level;
  const char* text;
};

// Level 0 lines stand first and last, and the drop from level 3 straight to level 1 makes the
// numbering go on with B or 2. Several texts are too long for a width of 20, so continuation lines
// appear as well.
constexpr Heading Outline[] = {
    {0, "Title of the whole outline here"},
    {1, "Introduction to the subject matter"},
    {2, "First point"},
    {2, "Second point is longer than a line"},
    {3, "Detail"},
    {1, "Next"},
    {0, "Closing words of the outline follow"},
};

struct PrintoutCase {
  const char* numbering;
  const char* style;
  // One entry for each printed line, without its line end; an empty entry is the separating line
  // end before a heading of level 0 or 1.
  std::vector<const char*> lines;
};

// The label width decides where the same text breaks. At level 2 the available width is 20 - 3 =
// 17: behind the alpha continuation of 3 blanks "is longer than" makes 3 + 14 = 17 and fits, while
// behind the 4 blanks for "1.2 " it makes 18, so "than" moves to the next line.
const PrintoutCase Printouts[] = {
    {"y",
     "A",
     {"", "··Title·of·the·whole", "··outline·here", "", "··A:·Introduction·to", "·····the·subject",
      "·····matter", "·····1:·First·point", "·····2:·Second·point", "········is·longer·than",
      "········a·line", "········a:·Detail", "", "··B:·Next", "", "··Closing·words·of·the",
      "··outline·follow"}},
    {"y",
     "S",
     {"", "··Title·of·the·whole", "··outline·here", "", "··1.·Introduction·to", "·····the·subject",
      "·····matter", "·····1.1·First·point", "·····1.2·Second·point", "·········is·longer",
      "·········than·a·line", "········1.2.1·Detail", "", "··2.·Next", "", "··Closing·words·of·the",
      "··outline·follow"}},
    {"n",
     "A",
     {"", "··Title·of·the·whole", "··outline·here", "", "··Introduction·to·the", "··subject·matter",
      "·····First·point", "·····Second·point·is", "·····longer·than·a", "·····line",
      "········Detail", "", "··Next", "", "··Closing·words·of·the", "··outline·follow"}},
};

TEST(HeadingLayout, WorkedOutlinePrintouts) {
  for (const PrintoutCase& c : Printouts) {
    Layout layout;
    layout.width = 20;
    layout.separation = 1;
    layout.numbering = c.numbering;
    layout.style = c.style;
    const PrintSettings settings = settingsFor(layout);
    // Counters, label and output live across the whole outline, since a label depends on the
    // headings before it. They are made anew for each printout so that the next style starts from
    // its first label.
    LevelCounters counters;
    std::string label;
    RecordingOutput out;
    for (const Heading& heading : Outline) {
      // Has to come before the layout call, which prints the label that this call leaves behind.
      numberHeading(heading.level, settings, counters, label);
      layOutHeading(heading.level, heading.text, label, settings, out);
    }
    std::string expected;
    for (const char* line : c.lines) expected += undot(line) + "\r\n";
    EXPECT_EQ(out.rendered(), expected) << "numbering " << c.numbering << " style " << c.style;
  }
}

// One heading, laid out alone with the label given here. Nothing checks that the label could come
// from the numbering style, so entries can use label widths chosen for the edge they test.
struct CallCase {
  const char* what;
  Layout layout;
  int level;
  const char* label;
  const char* text;
  const char* calls;
};

// clang-format off
const CallCase CallCases[] = {
    {"empty text at level 0", {}, 0, "", "", "[··][]/"},
    {"empty text at level 2", {}, 2, "", "", "[·····][]/"},
    {"empty text, double spacing", {.spacing = 2}, 2, "", "", "[·····][]//"},
    {"level 0 ignores a label", {}, 0, "A: ", "ab", "[··][ab]/"},
    {"exactly the width is broken", {}, 1, "", "abcd efghi", "[··][abcd]/[··][efghi]/"},
    {"one shorter is whole", {}, 1, "", "abcd efgh", "[··][abcd·efgh]/"},
    {"blanks before the break end the segment",
     {}, 1, "", "abc   defghij", "[··][abc··]/[··][defghij]/"},
    {"blanks after the break begin the next line",
     {}, 1, "", "abcdefghi   jk", "[··][abcdefghi·]/[··][·jk]/"},
    {"the break blank stays behind the alpha prefix",
     {.numbering = "y"}, 1, "A: ", "abcdef   gh", "[··][A:·abcdef·]/[··][····gh]/"},
    {"a rest of blanks only",
     {.width = 5}, 1, "", "abcd         ", "[··][abcd·]/[··][·····]/[··][·]/"},
    {"a trailing break blank leaves an empty line",
     {.width = 3}, 1, "", "abc ", "[··][abc]/[··][]/"},
    {"a long label alone on its line",
     {.numbering = "y"}, 1, "12: ", "abcdefg hi", "[··][12:]/[··][···abcdefg]/[··][···hi]/"},
    {"a one-character label keeps the word",
     {.numbering = "y"}, 1, "7: ", "abcdefg hi", "[··][7:·abcdefg]/[··][···hi]/"},
    {"section continuation under the text",
     {.numbering = "y", .style = "S"}, 2, "1.2 ", "ab cd ef",
     "[·····][1.2·ab]/[·····][····cd]/[·····][····ef]/"},
    {"no line spacing", {.width = 5, .spacing = 0}, 1, "", "ab cd ef", "[··][ab·cd][··][ef]"},
    {"negative spacing", {.spacing = -1}, 1, "", "ab", "[··][ab]"},
    {"level 0 ends its line whatever the spacing", {.spacing = 0}, 0, "", "ab", "[··][ab]/"},
    {"separation at its level", {.separation = 2}, 2, "", "ab", "/[·····][ab]/"},
    {"no separation below it", {.separation = 1}, 2, "", "ab", "[·····][ab]/"},
    {"separation 0 around level 0 lines",
     {.width = 5, .separation = 0}, 0, "", "abcd efgh", "/[··][abcd]//[··][efgh]//"},
    {"separation 0 leaves level 1 alone", {.separation = 0}, 1, "", "ab", "[··][ab]/"},
    {"negative separation leaves level 0 alone", {.separation = -1}, 0, "", "ab", "[··][ab]/"},
    {"level 21 with its indent", {.margin = 0, .indent = 1, .width = 30}, 21, "", "ab",
     "[····················][ab]/"},
    {"margin and indent of 0", {.margin = 0, .indent = 0}, 4, "", "ab", "[][ab]/"},
    {"negative indent within the margin", {.margin = 5, .indent = -2}, 2, "", "ab", "[···][ab]/"},
    // Words that no break at a blank can place are cut at the available width.
    {"a word longer than the line",
     {.width = 5}, 1, "", "abcdefghijkl mn", "[··][abcde]/[··][fghij]/[··][kl]/[··][mn]/"},
    {"a word longer than the alpha continuation",
     {.width = 6, .numbering = "y"}, 1, "A: ", "abcdefgh",
     "[··][A:]/[··][···abc]/[··][···def]/[··][···gh]/"},
    {"a leading blank on a continued line breaks before the word",
     {}, 1, "", "abcdefghij  klmnopqrstuv",
     "[··][abcdefghij]/[··][]/[··][klmnopqrst]/[··][uv]/"},
    {"level 0 with room for one character", {.indent = 3, .width = 1}, 0, "", "ab",
     "[··][a]/[··][b]/"},
    {"level 0 without room, empty text", {.indent = 3, .width = -3}, 0, "", "", "[··][]/"},
    {"level 0 without room", {.indent = 3, .width = -3}, 0, "", "ab c",
     "[··][a]/[··][b]/[··][·]/[··][c]/"},
    {"label as wide as the line, empty text",
     {.width = 3, .numbering = "y"}, 1, "A: ", "", "[··][A:]/[··][···]/"},
    {"label wider than the line, all blanks",
     {.width = 2, .numbering = "y"}, 1, "B: ", "  ", "[··][B:]/[··][····]/[··][····]/"},
    {"section label wider than the line",
     {.width = 4, .numbering = "y", .style = "S"}, 1, "12. ", "x", "[··][12.]/[··][····x]/"},
    {"available width 0, empty text", {.width = 0}, 1, "", "", "[··][]/"},
    {"available width below 0", {.width = 5}, 3, "", "ab c",
     "[········][a]/[········][b]/[········][·]/[········][c]/"},
};
// clang-format on

TEST(HeadingLayout, CallsOfOneHeading) {
  for (const CallCase& c : CallCases) {
    RecordingOutput out(1000);
    // A text is written whole only when it is shorter than the available width: at width 10, "abcd
    // efgh" (9) stays whole, but "abcd efghi" (10) breaks at its blank. With alpha labels the
    // break blank is kept behind two more blanks. "A: abcdef   gh" breaks at the blank in position
    // 11, and the rest, two blanks and "gh", becomes four blanks and "gh".
    layOutHeading(c.level, c.text, c.label, settingsFor(c.layout), out);
    EXPECT_EQ(notation(out), c.calls) << c.what;
  }
}

// Blanks in front of a word that is one shorter than, exactly as long as, or one longer than
// the room of a line: the break at a blank gives a line of blanks only, and the word goes whole
// onto the next line wherever it fits there. Room: numbering off and level 0, 6 characters;
// alpha and numeric, 6 behind the continuation; section (label 1.2), 5 behind the continuation.
// clang-format off
const CallCase kLeadingBlankCases[] = {
    {"off, one blank, shorter", {.width = 6}, 1, "", " abcde z", "[··][·abcde]/[··][z]/"},
    {"off, one blank, exact", {.width = 6}, 1, "", " abcdef z", "[··][]/[··][abcdef]/[··][z]/"},
    {"off, one blank, longer",
     {.width = 6}, 1, "", " abcdefg z", "[··][]/[··][abcdef]/[··][g·z]/"},
    {"off, two blanks, shorter",
     {.width = 6}, 1, "", "  abcde z", "[··][·]/[··][abcde]/[··][z]/"},
    {"off, two blanks, exact",
     {.width = 6}, 1, "", "  abcdef z", "[··][·]/[··][abcdef]/[··][z]/"},
    {"off, two blanks, longer",
     {.width = 6}, 1, "", "  abcdefg z", "[··][·]/[··][abcdef]/[··][g·z]/"},
    {"level 0, one blank, shorter", {.width = 6}, 0, "", " abcde z", "[··][·abcde]/[··][z]/"},
    {"level 0, one blank, exact",
     {.width = 6}, 0, "", " abcdef z", "[··][]/[··][abcdef]/[··][z]/"},
    {"level 0, one blank, longer",
     {.width = 6}, 0, "", " abcdefg z", "[··][]/[··][abcdef]/[··][g·z]/"},
    {"level 0, two blanks, shorter",
     {.width = 6}, 0, "", "  abcde z", "[··][·]/[··][abcde]/[··][z]/"},
    {"level 0, two blanks, exact",
     {.width = 6}, 0, "", "  abcdef z", "[··][·]/[··][abcdef]/[··][z]/"},
    {"level 0, two blanks, longer",
     {.width = 6}, 0, "", "  abcdefg z", "[··][·]/[··][abcdef]/[··][g·z]/"},
    {"the wide margin of a level-0 line of blanks",
     {.margin = 12, .width = 6}, 0, "", " hhcdhd h",
     "[············][]/[············][hhcdhd]/[············][h]/"},
    {"alpha, one blank, shorter",
     {.width = 9, .numbering = "y"}, 1, "A: ", " abcde z", "[··][A:··abcde]/[··][···z]/"},
    {"alpha, one blank, exact",
     {.width = 9, .numbering = "y"}, 1, "A: ", " abcdef z",
     "[··][A:·]/[··][···abcdef]/[··][···z]/"},
    {"alpha, one blank, longer",
     {.width = 9, .numbering = "y"}, 1, "A: ", " abcdefg z",
     "[··][A:·]/[··][···abcdef]/[··][···g·z]/"},
    {"alpha, two blanks, exact",
     {.width = 9, .numbering = "y"}, 1, "A: ", "  abcdef z",
     "[··][A:··]/[··][···abcdef]/[··][···z]/"},
    {"numeric, two blanks, shorter",
     {.width = 9, .numbering = "y", .style = "N"}, 1, "1: ", "  abcde z",
     "[··][1:··]/[··][···abcde]/[··][···z]/"},
    {"alpha, two blanks at a continued break",
     {.width = 9, .numbering = "y"}, 1, "A: ", "abcdef  ghijkl",
     "[··][A:·abcdef]/[··][···]/[··][···ghijkl]/"},
    {"section, one blank, shorter",
     {.width = 12, .numbering = "y", .style = "S"}, 2, "1.2 ", " abcd z",
     "[·····][1.2··abcd]/[·····][····z]/"},
    {"section, one blank, exact",
     {.width = 12, .numbering = "y", .style = "S"}, 2, "1.2 ", " abcde z",
     "[·····][1.2·]/[·····][····abcde]/[·····][····z]/"},
    {"section, one blank, longer",
     {.width = 12, .numbering = "y", .style = "S"}, 2, "1.2 ", " abcdef z",
     "[·····][1.2·]/[·····][····abcde]/[·····][····f·z]/"},
    {"section, two blanks at a continued break",
     {.width = 12, .numbering = "y", .style = "S"}, 2, "1.2 ", "abcde  fghij",
     "[·····][1.2·abcde]/[·····][····]/[·····][····fghij]/"},
};
// clang-format on

TEST(HeadingLayout, BlanksBeforeAWordThatFillsTheLine) {
  // The search for a break starts one position past the width and goes backwards. At width 6 in "
  // abcdef z", position 7 is still "f", so the blank in position 1 is taken: an empty line, then
  // "abcdef", then "z". In " abcde z" position 7 is a blank, so " abcde" stays on the first line.
  for (const CallCase& c : kLeadingBlankCases) {
    RecordingOutput out(1000);
    layOutHeading(c.level, c.text, c.label, settingsFor(c.layout), out);
    EXPECT_EQ(notation(out), c.calls) << c.what;
  }
}

// The blanks before a line number margin + (level - 1) * indent, or the margin alone at level 0. A
// negative count raises a condition, but only after the separating line end has gone out, so the
// caller's output may already have changed.
TEST(HeadingLayout, NegativeBlankCountRaisesAfterTheSeparation) {
  struct Case {
    const char* what;
    Layout layout;
    int level;
    const char* calls;
  };
  // The last entry gives 32767 - 98 * 1000 = -65233. Cut to 16 bits that would be 303, a valid
  // count, so the condition is raised only if the sum is computed in a wider type.
  const Case Cases[] = {
      {"negative margin, level 1", {.margin = -1, .separation = 1}, 1, "/"},
      {"negative margin, level 0", {.margin = -1, .separation = 1}, 0, "/"},
      {"negative indent past the margin", {.margin = 2, .indent = -3, .separation = 2}, 2, "/"},
      {"no separation", {.margin = -1, .separation = 0}, 1, ""},
      {"a wide indent below zero", {.margin = 32767, .indent = -1000}, 99, ""},
  };
  for (const Case& c : Cases) {
    RecordingOutput out(1000);
    try {
      layOutHeading(c.level, "text", "", settingsFor(c.layout), out);
      // Reached only when nothing was thrown. The failure is not fatal, so the recorded calls are
      // still compared and the remaining cases still run.
      ADD_FAILURE() << "no condition: " << c.what;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::IllegalFunctionCall) << c.what;
      EXPECT_STREQ(e.operation(), "layOutHeading") << c.what;
    }
    EXPECT_EQ(notation(out), c.calls) << c.what;
  }
}

TEST(HeadingLayout, LevelIndentWiderThanSixteenBits) {
  // The margin is 8 + 98 * 1000 = 98008 blanks, while the available width is 20 - 98000, far below
  // zero. Each line then still takes one character, so "xy" needs two lines.
  PrintSettings settings = settingsFor({.margin = 8, .indent = 1000, .width = 20});
  RecordingOutput out(1000);
  layOutHeading(99, "xy", "", settings, out);
  // Two lines of three calls each: margin, text, line end. The fatal check guards the indexing
  // below.
  ASSERT_EQ(out.calls().size(), 6u);
  EXPECT_EQ(out.calls()[0].text, std::string(98008, ' '));
  EXPECT_EQ(out.calls()[1].text, "x");
  EXPECT_EQ(out.calls()[4].text, "y");

  // Here the indent pulls back: 30000 - 98 * 300 = 600 blanks of margin, and the available width
  // grows to 2 + 29400, so the text stays whole despite a line width of 2.
  settings = settingsFor({.margin = 30000, .indent = -300, .width = 2});
  out.clear();
  layOutHeading(99, "a long heading", "", settings, out);
  ASSERT_EQ(out.calls().size(), 3u);
  EXPECT_EQ(out.calls()[0].text.size(), 600u);
  EXPECT_EQ(out.calls()[1].text, "a long heading");
}

// Level 0 has width + indent available but counts three columns that it does not print. At indent
// 3 these cancel out, and its text gets the same room as level 1: at width 8, 8 + 3 - 3 = 8.
TEST(HeadingLayout, LevelZeroSharesTheRightEdgeAtIndentThree) {
  const char* text = "one two three four five six seven eight nine ten eleven twelve";
  for (int16_t width : {8, 13, 20, 31}) {
    const PrintSettings settings = settingsFor({.width = width});
    RecordingOutput levelZero;
    RecordingOutput levelOne;
    layOutHeading(0, text, "", settings, levelZero);
    layOutHeading(1, text, "", settings, levelOne);
    EXPECT_EQ(levelZero.lines(), levelOne.lines()) << "width " << width;
    size_t widest = 0;
    for (const std::string& line : levelZero.lines()) widest = std::max(widest, line.size());
    // The 2 is the default margin of Layout. Even the smallest width, 8, holds the longest word,
    // so no line needs a cut inside a word.
    EXPECT_LE(widest, size_t{2} + width) << "width " << width;
  }
}

TEST(HeadingLayout, NoLineSpacingRunsOnUntilALevelZeroLine) {
  // Spacing 0 writes no line end after lines above level 0, and separation 0 puts one line end
  // before and two after a level 0 line.
  const PrintSettings settings =
      settingsFor({.margin = 1, .indent = 2, .width = 10, .spacing = 0, .separation = 0});
  RecordingOutput out;
  layOutHeading(1, "abc defghijk", "", settings, out);
  layOutHeading(2, "xy", "", settings, out);
  layOutHeading(0, "end", "", settings, out);
  layOutHeading(1, "z", "", settings, out);
  // "abc" and "defghijk" are two segments: the break drops the blank between them, and the one
  // seen here is the margin of the second. The 3 blanks before "xy" are its margin, 1 + 2. The
  // empty entry comes from the second line end after "end", and " z" is still listed although no
  // line end follows it.
  const std::vector<std::string> expected = {" abc defghijk   xy", " end", "", " z"};
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace morvel
