/*
 * Splits an entry in one pass, by whether its first non-blank character is a double quote.
 */
#include "console/answer_split.h"

namespace morvel {

std::optional<std::string> splitAnswer(std::string_view entry) {
  size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  if (i < entry.size() && entry[i] == '"') {
    size_t close = entry.find('"', i + 1);
    // Without a closing quote the rest is taken whole, trailing blanks and commas included.
    if (close == std::string_view::npos) return std::string(entry.substr(i + 1));
    std::string field(entry.substr(i + 1, close - i - 1));
    size_t rest = close + 1;
    while (rest < entry.size() && entry[rest] == ' ') ++rest;
    if (rest != entry.size()) return std::nullopt;
    return field;
  }
  size_t comma = entry.find(',', i);
  if (comma != std::string_view::npos) return std::nullopt;
  std::string field(entry.substr(i));
  // For an empty or all-blank field the search gives npos, and npos + 1 wraps to 0, so everything
  // is erased.
  field.erase(field.find_last_not_of(' ') + 1);
  return field;
}

}  // namespace morvel
