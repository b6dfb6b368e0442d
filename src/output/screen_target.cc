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

void ScreenTarget::writeBlanks(int32_t count, const char* operation) {
  if (count <= 0) return;
  if (blanks_.size() < static_cast<size_t>(count)) blanks_.resize(count, ' ');
  writeText(std::string_view(blanks_.data(), count), operation);
}

void ScreenTarget::endLine(const char*) { screen_.showLineEnd(); }

void ScreenTarget::close(const char*) {}

}  // namespace morvel
