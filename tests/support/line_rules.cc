/*
 * Cuts raw outline bytes into lines, then reads headings from those lines until one lacks the
 * leading point or has a negative level. Headings found before such a stop are kept.
 */
#include "support/line_rules.h"

#include "base/error_condition.h"
#include "base/format_facts.h"
#include "base/text_to_integer.h"

namespace morvel::testing {

std::vector<std::string> linesByTheRules(std::string_view bytes) {
  std::vector<std::string> lines;
  const size_t n = bytes.size();
  size_t pos = 0;
  auto skipZeros = [&] {
    while (pos < n && bytes[pos] == 0) ++pos;
  };
  // Zeros after the last line end still open a line: "a\r\n" plus a zero gives "a" and "".
  while (pos < n && bytes[pos] != 26) {
    std::string line;
    bool afterLineFeed = false;
    // A line that fills up leaves its carriage return unread, so the next round yields an empty
    // line.
    while (line.size() < MaxLineBytes) {
      skipZeros();
      if (pos == n || bytes[pos] == 26) break;
      const char c = bytes[pos++];
      if (c == '\r' && !afterLineFeed) {
        skipZeros();
        if (pos < n && bytes[pos] == '\n') ++pos;
        break;
      }
      line.push_back(c);
      afterLineFeed = c == '\n';
    }
    lines.push_back(line);
  }
  return lines;
}

HeadingsByTheRules headingsByTheRules(std::string_view bytes) {
  HeadingsByTheRules result;
  for (const std::string& line : linesByTheRules(bytes)) {
    if (line.empty() || line[0] != '.') break;
    // ".00002 2  Salaries" gives " 2", level 2, and its text starts after the blanks at index 8.
    // The size test keeps substr from throwing on short lines.
    const int16_t level = textToInteger(line.size() > 6 ? line.substr(6, 2) : "");
    if (level < 0) {
      result.condition = cond::IllegalFunctionCall;
      break;
    }
    const size_t pair = line.find("  ");
    result.headings.push_back(
        {level, pair == std::string::npos ? line.substr(1) : line.substr(pair + 2)});
  }
  return result;
}

}  // namespace morvel::testing
