/*
 * Checks how the two typed answers, for numbering and for its style, become the switches and the
 * label scheme when chooseLabels runs. One test starts from a default object, the other sets both
 * answers first; both read the results from the object's own fields.
 */
#include "base/print_settings.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(PrintSettings, DefaultsChooseAlphaNumbering) {
  PrintSettings settings;
  EXPECT_TRUE(settings.numberingOn);
  EXPECT_FALSE(settings.sectionLabels);
  EXPECT_EQ(settings.labelScheme, AlphaScheme);
  settings.chooseLabels();  // the defaults choose what they start with
  EXPECT_TRUE(settings.numberingOn);
  EXPECT_FALSE(settings.sectionLabels);
  EXPECT_EQ(settings.labelScheme, AlphaScheme);
}

TEST(PrintSettings, LabelsChosenFromTheWholeAnswers) {
  // The whole answer has to match, in either case: "yes" and "Y " leave numbering off, and "Aa" or
  // "Sec" falls to NumericScheme without section labels. The style is applied even with numbering
  // off, so "yes" with "S" still sets sectionLabels.
  static const struct {
    const char* numbering;
    const char* style;
    bool on;
    bool sections;
    std::string_view scheme;
  } Cases[] = {
      {"y", "A", true, false, AlphaScheme},     {"Y", "a", true, false, AlphaScheme},
      {"y", "S", true, true, NumericScheme},    {"y", "s", true, true, NumericScheme},
      {"y", "N", true, false, NumericScheme},   {"y", "x", true, false, NumericScheme},
      {"y", "Aa", true, false, NumericScheme},  {"y", "Sec", true, false, NumericScheme},
      {"y", "", true, false, NumericScheme},    {"n", "A", false, false, AlphaScheme},
      {"yes", "S", false, true, NumericScheme}, {"", "A", false, false, AlphaScheme},
      {"Y ", "a", false, false, AlphaScheme},   {"\xd9", "A", false, false, AlphaScheme},
  };
  for (const auto& c : Cases) {
    PrintSettings settings;
    settings.numberingAnswer = c.numbering;
    settings.numberingStyle = c.style;
    settings.chooseLabels();
    const std::string name = std::string("'") + c.numbering + "' '" + c.style + "'";
    EXPECT_EQ(settings.numberingOn, c.on) << name;
    EXPECT_EQ(settings.sectionLabels, c.sections) << name;
    EXPECT_EQ(settings.labelScheme, c.scheme) << name;
    EXPECT_EQ(settings.numberingAnswer, c.numbering) << "kept as typed";
    EXPECT_EQ(settings.numberingStyle, c.style) << "kept as typed";
  }
}

}  // namespace
}  // namespace morvel
