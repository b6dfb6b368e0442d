#include "host/terminal/final_rows.h"

#include <unistd.h>

#include "base/cp437.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

std::string finalRowsText(const std::vector<std::string>& rows) {
  size_t last = rows.size();
  auto blank = [](const std::string& row) {
    return row.find_first_not_of(' ') == std::string::npos;
  };
  while (last > 0 && blank(rows[last - 1])) --last;
  std::string out;
  for (size_t i = 0; i < last; ++i) {
    std::string row = rows[i];
    row.erase(row.find_last_not_of(' ') + 1);
    for (char c : row) out += cp437Glyph(static_cast<uint8_t>(c));
    out += '\n';
  }
  return out;
}

// A write that fails has nobody left to see it: the rest is dropped.
void writeToStandardOutput(const std::string& text) {
  writeAll(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace morvel
