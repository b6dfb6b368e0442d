/*
 * Checks how a finished entry is reduced to its single field, or rejected with an empty optional
 * when it holds more than one.
 */
#include "console/answer_split.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

struct SplitCase {
  const char* entry;
  bool oneField;
  const char* field;
};

// A quote matters only at the start of the field: ab"c keeps it as a character, while a lone quote
// opens an empty field. For rejected entries the field column is not compared.
const SplitCase SplitCases[] = {
    {"   abc   ", true, "abc"},
    {"\"a,b\"", true, "a,b"},
    {"\"", true, ""},
    {"\"\"", true, ""},
    {"ab\"c", true, "ab\"c"},
    {"a,b", false, ""},
    {"abc,", false, ""},
    {"\"x\" y", false, ""},
    {"\"x\",", false, ""},
    {"\"x\"   ", true, "x"},
    {"  \" a b ", true, " a b "},  // no closing quote: to the end, blanks kept
    {"", true, ""},
    {"     ", true, ""},
    {",", false, ""},
    {"MiXeD cAsE", true, "MiXeD cAsE"},
    {"a  b  ", true, "a  b"},
    {"  \"quoted, with comma\"  ", true, "quoted, with comma"},
};

TEST(AnswerSplit, OneFieldOrRedo) {
  for (const SplitCase& c : SplitCases) {
    std::optional<std::string> field = splitAnswer(c.entry);
    ASSERT_EQ(field.has_value(), c.oneField) << "[" << c.entry << "]";
    if (field) {
      EXPECT_EQ(*field, c.field) << "[" << c.entry << "]";
    }
  }
}

}  // namespace
}  // namespace morvel
