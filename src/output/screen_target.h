// The screen (SCRN:) as a print target.
#pragma once

#include <string>
#include <string_view>

#include "output/print_target.h"
#include "output/screen_writer.h"

namespace morvel {

/// Text shown on the screen under the screen's fit rule; never raises.
class ScreenTarget final : public PrintTarget {
 public:
  explicit ScreenTarget(ScreenWriter& screen) : screen_(screen) {}
  ScreenTarget(const ScreenTarget&) = delete;
  ScreenTarget& operator=(const ScreenTarget&) = delete;

  void writeText(std::string_view text, const char* operation) override;
  void endLine(const char* operation) override;
  void close(const char* operation) override;

 private:
  ScreenWriter& screen_;
};

}  // namespace morvel
