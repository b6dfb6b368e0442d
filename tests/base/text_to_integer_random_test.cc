// Random texts for the number rule: a result or Overflow, never another condition or a crash,
// and the exact value where it is known. Seeds are fixed, so every run sees the same input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/text_to_integer.h"
#include "support/condition_of.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

TEST(TextToIntegerRandomTest, NumbersOverRandomTexts) {
  testing::SeededRandom random(1982);
  TRACE_SEED(random);
  static constexpr std::string_view Alphabet = "0123456789012345+-..eEdD&&hHoO %#!\t\nAFx";
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    size_t length = random.below(12) == 0 ? 200 + random.below(56) : random.below(14);
    while (text.size() < length) text.push_back(random.pick(Alphabet));
    const int code = testing::conditionOf([&] { textToInteger(text); });
    ASSERT_TRUE(code == 0 || code == cond::Overflow) << "text [" << text << "] raised " << code;
  }
}

// Whole numbers written with blanks between their characters and an exponent: the result is
// the exact value, or condition 6 exactly when it lies outside 16 bits.
TEST(TextToIntegerRandomTest, NumbersWithKnownValues) {
  testing::SeededRandom random(99);
  TRACE_SEED(random);
  for (int round = 0; round < 50000; ++round) {
    int64_t mantissa = static_cast<int64_t>(random.below(80001)) - 40000;
    int exponent = static_cast<int>(random.below(4));
    int64_t value = mantissa;
    for (int i = 0; i < exponent; ++i) value *= 10;
    std::string digits =
        std::to_string(mantissa) + (random.below(2) ? "E" : "d") + std::to_string(exponent);
    std::string text;
    for (char c : digits) {
      text.push_back(c);
      if (random.below(3) == 0) text.push_back(random.pick(" \t\n"));
    }
    bool fits = value >= -32768 && value <= 32767;
    try {
      EXPECT_EQ(textToInteger(text), value) << "text [" << text << "]";
      EXPECT_TRUE(fits) << "text [" << text << "] gave no condition";
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::Overflow) << "text [" << text << "]";
      EXPECT_FALSE(fits) << "text [" << text << "] raised";
    }
  }
}

}  // namespace
}  // namespace morvel
