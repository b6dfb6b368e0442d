// A ScreenWriter for unit tests: keeps the cursor column as the console would and records what
// it was asked to show.
#pragma once

#include <string>
#include <string_view>

#include "output/screen_writer.h"

namespace morvel::testing {

class RecordingScreen final : public ScreenWriter {
 public:
  /// The transcript: bytes as shown, and LineEnd for each showLineEnd.
  std::string shown;
  static constexpr std::string_view LineEnd = "<LE>";

  explicit RecordingScreen(int width = 80, int column = 0) : width_(width), column_(column) {}

  int width() const override { return width_; }
  int columnsUsed() const override { return column_; }
  void showBytes(std::string_view bytes) override {
    shown.append(bytes);
    for (char ch : bytes) {
      auto byte = static_cast<unsigned char>(ch);
      if (byte == 13 || byte == 10 || byte == 12) {
        column_ = 0;
      } else if (byte >= 32 && ++column_ == width_) {
        column_ = 0;  // text at the right edge goes on at the start of the next row
      }
    }
  }
  void showLineEnd() override {
    shown.append(LineEnd);
    column_ = 0;
  }

 private:
  int width_;
  int column_;
};

}  // namespace morvel::testing
