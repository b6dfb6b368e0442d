#include "control/settings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_condition.h"
#include "console/console.h"
#include "support/condition_of.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_terminal.h"

namespace morvel {
namespace {

using testing::MemoryTerminal;

// The dialog as the job cycle runs it: below a line end.
void runDialog(Console& console, PrintSettings& settings) {
  console.showText("", true);
  runSettingsDialog(console, settings);
}

// A console on a blank in-memory screen, cursor at row 1, column 1.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void type(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) terminal_.typeLine(a);
  }
  // The settings after one pass over `answers`, starting from `settings_`.
  void run(const std::vector<std::string>& answers) {
    type(answers);
    runDialog(console_, settings_);
    EXPECT_EQ(terminal_.pendingEvents(), 0u) << terminal_.screen();
  }

  MemoryTerminal terminal_;
  testing::MemoryFileSystem files_;
  testing::FakeClock clock_;
  Console console_{terminal_, files_, clock_};
  PrintSettings settings_;
};

TEST_F(SettingsDialogTest, QuestionsShowTheDefaults) {
  run({"", "", "", "", "", "", "", ""});
  const char* const Rows[] = {
      "",
      "",
      "  Print to LPT1:?",
      "  Indent 3 spaces/level ?",
      "  Line Spacing of 1 ?",
      "  Lowest level for separation is 1 ?",
      "  Numbering (y)?",
      "  A)lpha, N)um or S)pec (A)?",
      "  Print Left Margin of 8 ?",
      "  Line Width of 66 ?",
  };
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(terminal_.trimmedRow(n), Rows[n]) << "row " << n;
  }
  // Each prompt is "? " right behind its question.
  EXPECT_EQ(terminal_.row(3).substr(0, 26), "  Indent 3 spaces/level ? ");
  EXPECT_EQ(terminal_.row(9).substr(0, 21), "  Line Width of 66 ? ");
  EXPECT_EQ(console_.cursorRow(), 10);

  const PrintSettings defaults;
  EXPECT_EQ(settings_.printTarget, defaults.printTarget);
  EXPECT_EQ(settings_.indentPerLevel, 3);
  EXPECT_EQ(settings_.lineSpacing, 1);
  EXPECT_EQ(settings_.separationLevel, 1);
  EXPECT_EQ(settings_.numberingAnswer, "y");
  EXPECT_EQ(settings_.numberingStyle, "A");
  EXPECT_EQ(settings_.leftMargin, 8);
  EXPECT_EQ(settings_.lineWidth, 66);
  EXPECT_EQ(settings_.labelScheme, AlphaScheme);
}

// Current values as the question pieces show them: each piece is an item of its own, so the
// fit rule moves a piece that does not fit to the next row.
TEST_F(SettingsDialogTest, PiecesAreShownOneByOne) {
  settings_.printTarget = std::string(69, 't');  // 11 + 69 = 80: fills the row exactly
  settings_.indentPerLevel = -32768;
  settings_.lineSpacing = 0;
  settings_.leftMargin = 32767;
  settings_.numberingAnswer = "n";
  run({"", "", "", "", "", "", ""});
  EXPECT_EQ(terminal_.trimmedRow(2), "  Print to " + std::string(69, 't'));
  EXPECT_EQ(terminal_.trimmedRow(3), "?");
  EXPECT_EQ(terminal_.trimmedRow(4), "  Indent-32768 spaces/level ?");
  EXPECT_EQ(terminal_.trimmedRow(5), "  Line Spacing of 0 ?");
  EXPECT_EQ(terminal_.trimmedRow(7), "  Numbering (n)?");
  EXPECT_EQ(terminal_.trimmedRow(8), "  Print Left Margin of 32767 ?");

  MemoryTerminal terminal;
  Console console(terminal, files_, clock_);
  PrintSettings settings;
  settings.printTarget = std::string(70, 't');  // one too many: the value starts a new row
  for (int i = 0; i < 8; ++i) terminal.typeLine("");
  runDialog(console, settings);
  EXPECT_EQ(terminal.trimmedRow(2), "  Print to");
  EXPECT_EQ(terminal.trimmedRow(3), std::string(70, 't') + "?");
}

TEST_F(SettingsDialogTest, AnswersAreStored) {
  run({"out.txt", "-2", "0", "abc", "Y", "s", " 12 ", "-5"});
  EXPECT_EQ(settings_.printTarget, "out.txt");
  EXPECT_EQ(settings_.indentPerLevel, -2);
  EXPECT_EQ(settings_.lineSpacing, 0);
  EXPECT_EQ(settings_.separationLevel, 0);  // "abc" is no number
  EXPECT_EQ(settings_.numberingAnswer, "Y");
  EXPECT_EQ(settings_.numberingStyle, "s");
  EXPECT_EQ(settings_.labelScheme, NumericScheme);
  EXPECT_EQ(settings_.leftMargin, 12);
  EXPECT_EQ(settings_.lineWidth, -5);
}

// Step 6 is asked only for the whole numbering answer "y" or "Y"; the scheme follows the style
// whether or not it was asked.
TEST_F(SettingsDialogTest, NumberingAndScheme) {
  static const struct {
    const char* numbering;  // answer to the numbering question
    const char* styleBefore;
    const char* styleAnswer;  // nullptr: the question must not be asked
    const char* style;        // stored afterwards
    std::string_view scheme;
  } Cases[] = {
      {"", "A", "", "A", AlphaScheme},         {"y", "A", "a", "a", AlphaScheme},
      {"Y", "A", "S", "S", NumericScheme},     {"y", "A", "s", "s", NumericScheme},
      {"y", "A", "N", "N", NumericScheme},     {"y", "A", "x", "x", NumericScheme},
      {"y", "A", "Aa", "Aa", NumericScheme},   {"y", "A", "Sec", "Sec", NumericScheme},
      {"n", "A", nullptr, "A", AlphaScheme},   {"yes", "a", nullptr, "a", AlphaScheme},
      {"n", "S", nullptr, "S", NumericScheme}, {"N", "n", nullptr, "n", NumericScheme},
      {"", "S", "", "S", NumericScheme},
  };
  for (const auto& c : Cases) {
    MemoryTerminal terminal;
    Console console(terminal, files_, clock_);
    PrintSettings settings;
    settings.numberingStyle = c.styleBefore;
    settings.labelScheme = "unchanged";
    std::vector<std::string> answers = {"", "", "", "", c.numbering};
    if (c.styleAnswer != nullptr) answers.push_back(c.styleAnswer);
    answers.push_back("7");  // the margin
    answers.push_back("");
    for (const std::string& a : answers) terminal.typeLine(a);
    runDialog(console, settings);
    const std::string name =
        std::string("numbering '") + c.numbering + "', style '" + c.styleBefore + "'";
    EXPECT_EQ(terminal.pendingEvents(), 0u) << name;
    EXPECT_EQ(settings.numberingStyle, c.style) << name;
    EXPECT_EQ(settings.labelScheme, c.scheme) << name;
    EXPECT_EQ(settings.leftMargin, 7) << name;
    const bool asked = terminal.transcript().find("A)lpha, N)um or S)pec") != std::string::npos;
    EXPECT_EQ(asked, c.styleAnswer != nullptr) << name;
    // The choices the job reads: numbering on exactly when the style was asked.
    EXPECT_EQ(settings.numberingOn, asked) << name;
    EXPECT_EQ(settings.sectionLabels, std::string(c.style) == "S" || std::string(c.style) == "s")
        << name;
  }
}

// A width of 256 or more kept from an earlier pass is offered as 0; the answer to the width
// question is stored as typed.
TEST_F(SettingsDialogTest, WidthRule) {
  static const struct {
    int16_t before;
    const char* answer;
    const char* shown;
    int16_t after;
  } Cases[] = {
      {66, "300", " 66", 300}, {300, "", " 0", 0},    {256, "", " 0", 0},
      {255, "", " 255", 255},  {-1, "", "-1", -1},    {-32768, "", "-32768", -32768},
      {32767, "80", " 0", 80}, {0, "256", " 0", 256},
  };
  for (const auto& c : Cases) {
    MemoryTerminal terminal;
    Console console(terminal, files_, clock_);
    PrintSettings settings;
    settings.lineWidth = c.before;
    for (int i = 0; i < 7; ++i) terminal.typeLine("");
    terminal.typeLine(c.answer);
    runDialog(console, settings);
    const std::string question = std::string("  Line Width of") + c.shown + " ? ";
    EXPECT_EQ(terminal.row(9).substr(0, question.size()), question) << "width " << c.before;
    EXPECT_EQ(settings.lineWidth, c.after) << "width " << c.before << ", answer " << c.answer;
  }
}

TEST_F(SettingsDialogTest, NumberOutOfRangeRaisesOverflow) {
  static const char* const Answers[] = {"1E6", "40000", "-32769", "&H10000"};
  for (const char* answer : Answers) {
    MemoryTerminal terminal;
    Console console(terminal, files_, clock_);
    PrintSettings settings;
    terminal.typeLine("");
    terminal.typeLine(answer);
    EXPECT_EQ(testing::conditionOf([&] { runDialog(console, settings); }), cond::Overflow)
        << answer;
    // Nothing after the failing question was asked.
    EXPECT_EQ(terminal.transcript().find("Line Spacing"), std::string::npos) << answer;
    EXPECT_EQ(settings.indentPerLevel, 3) << answer;
  }
}

}  // namespace
}  // namespace morvel
