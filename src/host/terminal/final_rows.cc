#include "host/terminal/final_rows.h"

#include <unistd.h>

#include <cerrno>

#include "base/cp437.h"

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

void writeToStandardOutput(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t count = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count < 0 && errno != EINTR) {
      return;  // nobody is left to see it
    }
  }
}

}  // namespace morvel
