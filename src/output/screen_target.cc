/*
 * Applies the fit rule to each text as a whole, using the cursor position the ScreenWriter keeps,
 * before showing its bytes.
 */
#include "output/screen_target.h"

#include "base/fit_rule.h"

namespace morvel {

void ScreenTarget::writeText(std::string_view text, const char*) {
  if (text.empty()) return;
  if (needsLineEndFirst(text.size(), screen_.columnsUsed(), screen_.width())) {
    screen_.showLineEnd();
  }
  screen_.showBytes(text);
}

void ScreenTarget::endLine(const char*) { screen_.showLineEnd(); }

void ScreenTarget::close(const char*) {}

}  // namespace morvel
