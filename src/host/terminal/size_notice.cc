/*
 * Tries the wordings from longest to shortest and returns the first whose length fits the width.
 */
#include "host/terminal/size_notice.h"

namespace morvel {

std::string sizeNotice(int width, int columns, int rows) {
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  const std::string forms[] = {
      "MORVEL needs a terminal of at least " + size + ": please make it larger",
      "MORVEL needs at least " + size,
      "Needs " + size,
      size,
      std::to_string(columns) + "x" + std::to_string(rows),
  };
  for (const std::string& form : forms) {
    if (static_cast<int>(form.size()) <= width) return form;
  }
  // For 80 by 25, width 6 already took "80x25" in the loop; width 3 comes here and gives "80x".
  return forms[4].substr(0, width < 0 ? 0 : static_cast<size_t>(width));
}

}  // namespace morvel
