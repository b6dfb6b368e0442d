/*
 * Turns a heading's level into its printed label: the counters advance first, then each number or
 * letter comes from a scheme character's code plus its counter less one. A section label joins
 * such numbers from level 1 down to the heading's own; other labels use the heading's level alone.
 * A call that raises has already updated the counters.
 */
#include "outline/heading_numbering.h"

#include <charconv>
#include <limits>

#include "base/error_condition.h"

namespace morvel {

namespace {

constexpr const char* Operation = "numberHeading";
constexpr int Levels = 20;
constexpr int LargestCode = 255;

// The code that the scheme character of `level` and its counter give; raises IllegalFunctionCall
// when the scheme has no character there or the code lies past the character set.
int labelCode(const PrintSettings& settings, const LevelCounters& counters, int level) {
  if (level > Levels || static_cast<size_t>(level) > settings.labelScheme.size()) {
    throw ErrorCondition(cond::IllegalFunctionCall, Operation);
  }
  // Scheme 'A' (65) with counter 3 gives 67, 'C'; the unsigned cast keeps scheme bytes above 127
  // from turning negative.
  const int code =
      static_cast<unsigned char>(settings.labelScheme[level - 1]) + counters.counter[level - 1] - 1;
  if (code > LargestCode) throw ErrorCondition(cond::IllegalFunctionCall, Operation);
  return code;
}

void appendDecimal(std::string& label, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  label.append(digits, result.ptr);
}

}  // namespace

void numberHeading(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                   std::string& label) {
  label.clear();
  if (level < 1) return;
  advanceCounters(counters, level);
  if (!settings.numberingOn) return;
  if (level > Levels) throw ErrorCondition(cond::IllegalFunctionCall, Operation);

  if (settings.sectionLabels) {
    for (int n = 1; n <= level; ++n) {
      if (n > 1) label += '.';
      // Taking '0' off turns the code into a number: scheme '1' (49) and counter 12 give 60,
      // printed as 12.
      appendDecimal(label, labelCode(settings, counters, n) - '0');
    }
    label += level == 1 ? ". " : " ";
    return;
  }
  const int code = labelCode(settings, counters, level);
  if (settings.labelScheme[level - 1] == '1') {
    appendDecimal(label, code - '0');
  } else {
    label += static_cast<char>(code);
  }
  label += ": ";
}

}  // namespace morvel
