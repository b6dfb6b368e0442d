/*
 * Turns one outline line into a level and text, or reports that it is no heading.
 */
#include "outline/heading_line.h"

#include "base/error_condition.h"
#include "outline/heading_parse.h"

namespace morvel {

bool readHeadingLine(std::string_view line, HeadingRecord& heading, const char* operation) {
  if (!isHeadingLine(line)) return false;
  const int16_t level = headingLevel(line);
  if (level < 0) throw ErrorCondition(cond::IllegalFunctionCall, operation);
  // Stored only after both checks, so a refused line leaves `heading` untouched.
  heading.level = level;
  heading.text.assign(headingText(line));
  return true;
}

}  // namespace morvel
