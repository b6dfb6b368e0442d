/*
 * Checks the conversion of free-form text to a 16-bit integer against tables of texts and expected
 * values. An overflow condition is turned into an empty optional, so one table can hold both
 * results and refusals, and a shared loop compares them. The last test has no expected values: it
 * compares two spellings of the same number with each other.
 */
#include "base/text_to_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/error_condition.h"

namespace morvel {
namespace {

// nullopt: condition 6.
struct NumberCase {
  std::string text;
  std::optional<int16_t> expected;
};

// A condition other than Overflow is reported as a failure here, though the caller still gets
// nullopt. An exception of another type leaves the function.
std::optional<int16_t> convert(const std::string& text) {
  try {
    return textToInteger(text);
  } catch (const ErrorCondition& e) {
    EXPECT_EQ(e.code(), cond::Overflow) << "text [" << text << "]";
    return std::nullopt;
  }
}

void expectCases(const NumberCase* begin, const NumberCase* end) {
  for (const NumberCase* c = begin; c != end; ++c) {
    std::optional<int16_t> got = convert(c->text);
    if (c->expected) {
      // An unexpected overflow arrives as an empty optional, which differs from any value, so it
      // fails here as well.
      EXPECT_EQ(got, c->expected) << "text [" << c->text << "]";
    } else {
      EXPECT_FALSE(got.has_value()) << "text [" << c->text << "] gave " << got.value_or(0);
    }
  }
}

TEST(TextToIntegerTest, TableOfTheRule) {
  // Halves round away from zero before the range check: 2.5 gives 3, -2.5 gives -3, and 32767.5
  // becomes 32768 and overflows. Hex and octal texts are 16-bit patterns, so &HFFFF is -1, while
  // &H10000 needs a 17th bit and overflows.
  static const NumberCase Cases[] = {
      {"", 0},
      {"abc", 0},
      {"+", 0},
      {"-", 0},
      {"  12  ", 12},
      {"1 2", 12},
      {"- 5", -5},
      {"+7", 7},
      {"12abc", 12},
      {"1.2.3", 1},
      {"0.5", 1},
      {"-0.5", -1},
      {"0.49", 0},
      {"2.4999", 2},
      {"2.5", 3},
      {"-2.5", -3},
      {"1D2", 100},
      {"1e2", 100},
      {"5%E2", 5},
      {"--5", 0},
      {"-&H10", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&17", 15},
      {"&O17", 15},
      {"&H10000", std::nullopt},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},
      {"40000", std::nullopt},
      {"1E5", std::nullopt},
      {"-32768.4", -32768},
      {"-32768.5", std::nullopt},
      {"0E38", 0},
      {"0.0E39", 0},
      {"0E39", std::nullopt},
      {"E39", std::nullopt},
  };
  expectCases(std::begin(Cases), std::end(Cases));
}

TEST(TextToIntegerTest, SkippedCharactersAndForms) {
  // The exponent of a zero still counts, less the digits after the point: 0.00E40 comes to 40 - 2
  // = 38 and passes, 0.00E41 comes to 39 and overflows.
  static const NumberCase Cases[] = {
      {"   ", 0},
      {" \t\n \t", 0},
      {"\t-\n1\t2 .\n5", -13},  // skipped between every character
      {"1 e 2", 100},
      {"1E - 2", 0},
      {"150E-2", 2},
      {"25E-1", 3},
      {"1d+3", 1000},
      {"1E", 1},
      {"1E+", 1},
      {"3#5", 3},
      {"3!5", 3},
      {"3%", 3},
      {".5", 1},
      {"5.", 5},
      {".", 0},
      {"-.", 0},
      {"+-5", 0},
      {"& H 1 F", 31},
      {"&", 0},
      {"&H", 0},
      {"&HG", 0},
      {"&O", 0},
      {"&8", 0},           // octal without digits
      {"&178", 15},        // 8 ends the octal digits
      {"&H0000FFFF", -1},  // leading zeros need no bits
      {"&177777", -1},
      {"&200000", std::nullopt},
      {"&H7FFF", 32767},
      {"9 9 9 9", 9999},
      {"0 9 9 9 9", 9999},  // leading zeros, however many
      {"000000000000000000001", 1},
      {"12345", 12345},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"3.2767E4", 32767},
      {"0.0000E-5", 0},
      {"1E-40", 0},
      {"1E-99999999999999999999", 0},
      {"1E99999999999999999999", std::nullopt},
      {"0.0E39", 0},
      {"0.00E40", 0},
      {"0.00E41", std::nullopt},
      {"0.5E1", 5},
      {"12345.6E-1", 1235},
  };
  expectCases(std::begin(Cases), std::end(Cases));
}

// 255-byte texts: digit counts far beyond any double exponent must neither overflow the
// arithmetic nor hide a huge value.
TEST(TextToIntegerTest, LongDigitStrings) {
  // The value decides, not the number of digits: a 9 with 250 zeros and E-250 is 9 again, and
  // 32767 with a tail of fours stays in range.
  const NumberCase Cases[] = {
      {std::string(255, '9'), std::nullopt},
      {"1" + std::string(254, '0'), std::nullopt},
      {std::string(255, '0'), 0},
      {std::string(250, '0') + "12345", 12345},
      {"0." + std::string(252, '0') + "9", 0},
      {"." + std::string(254, '9'), 1},
      {"9" + std::string(250, '0') + "E-250", 9},
      {"1" + std::string(250, '0') + "E-245", std::nullopt},      // 10^5
      {"32767" + std::string(200, '7') + "E-200", std::nullopt},  // 32767.77... rounds up
      {"32767" + std::string(200, '4') + "E-200", 32767},
      {"3276" + std::string(250, '7') + "E-250", 3277},
      {"0." + std::string(253, '0') + "E38", 0},
      {"-0.4" + std::string(251, '9'), -1},  // its double is -0.5
  };
  expectCases(std::begin(Cases), std::end(Cases));
}

// Blanks and at most four digits are read by a shortcut; a type suffix sends the same text
// through the general reading without changing its value, and both must agree.
TEST(TextToIntegerTest, ShortcutAgreesWithTheGeneralReading) {
  const std::string fillers[] = {"", " ", "\t", "\n", "  \t\n "};
  // Single steps up to 200, then steps of 37. Values above 32767 overflow in both readings and
  // compare as two empty optionals.
  for (int value = 0; value <= 99999; value += value < 200 ? 1 : 37) {
    const std::string digits = std::to_string(value);
    for (size_t zeros = 0; zeros <= 2; ++zeros) {
      for (const std::string& filler : fillers) {
        // The filler before, between the first digit and the rest, and after.
        std::string text = filler + std::string(zeros, '0') + digits.substr(0, 1) + filler +
                           digits.substr(1) + filler;
        // For the value 123 with one zero and a blank as filler, the text is " 01 23 ".
        EXPECT_EQ(convert(text), convert(text + "%")) << "text [" << text << "]";
      }
    }
  }
  // With no digit the suffix stands alone and must read like blank text.
  EXPECT_EQ(convert(""), convert("!"));
  EXPECT_EQ(convert("  \t"), convert("  \t#"));
}

}  // namespace
}  // namespace morvel
