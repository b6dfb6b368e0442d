// The line a print job shows before it prints: "Printing budget.TLO to SCRN:".
#pragma once

#include <string_view>

#include "base/fit_rule.h"
#include "output/screen_writer.h"

namespace morvel {

/// The row and column at which the job screen's line starts (on a cleared screen).
inline constexpr int JobScreenRow = 10;
inline constexpr int JobScreenColumn = 10;

/// Shows "Printing <outline> to <target>" and a line end, each piece under the fit rule.
inline void showJobScreen(ScreenWriter& screen, std::string_view outline, std::string_view target) {
  for (std::string_view piece :
       {std::string_view("Printing "), outline, std::string_view(" to "), target}) {
    if (needsLineEndFirst(piece.size(), screen.columnsUsed(), screen.width())) {
      screen.showLineEnd();
    }
    screen.showBytes(piece);
  }
  screen.showLineEnd();
}

}  // namespace morvel
