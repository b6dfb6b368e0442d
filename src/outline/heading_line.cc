#include "outline/heading_line.h"

#include "base/error_condition.h"
#include "base/text_to_integer.h"

namespace morvel {

bool readHeadingLine(std::string_view line, HeadingRecord& heading, const char* operation) {
  if (line.empty() || line[0] != '.') return false;

  const int16_t level = textToInteger(line.size() > 6 ? line.substr(6, 2) : std::string_view());
  if (level < 0) throw ErrorCondition(cond::IllegalFunctionCall, operation);

  size_t separator = line.find("  ");
  heading.level = level;
  heading.text.assign(separator == std::string_view::npos ? line.substr(1)
                                                          : line.substr(separator + 2));
  return true;
}

}  // namespace morvel
