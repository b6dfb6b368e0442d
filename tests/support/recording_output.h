// A TextOutput that keeps what it is given, for tests of the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "outline/layout/text_output.h"

namespace morvel::testing {

class RecordingOutput final : public TextOutput {
 public:
  /// One call as received: a text (blanks written as one text of blanks) or a line end.
  struct Call {
    bool lineEnd = false;
    std::string text;
    bool operator==(const Call&) const = default;
  };

  /// After `callLimit` calls every further call throws std::length_error, so a layout that
  /// never ends fails its test instead of hanging it.
  explicit RecordingOutput(size_t callLimit = std::numeric_limits<size_t>::max())
      : callLimit_(callLimit) {}

  void writeText(std::string_view text) override {
    count();
    calls_.push_back({false, std::string(text)});
  }
  /// Throws std::invalid_argument for a negative count, which the contract forbids.
  void writeBlanks(int32_t count) override {
    if (count < 0) throw std::invalid_argument("writeBlanks with a negative count");
    this->count();
    calls_.push_back({false, std::string(static_cast<size_t>(count), ' ')});
  }
  void endLine() override {
    count();
    calls_.push_back({true, {}});
  }

  const std::vector<Call>& calls() const { return calls_; }

  /// The bytes as a disk file receives them: texts as they are, each line end as "\r\n".
  std::string rendered() const {
    std::string bytes;
    for (const Call& call : calls_) bytes += call.lineEnd ? std::string_view("\r\n") : call.text;
    return bytes;
  }

  /// The output cut at its line ends; text after the last line end makes one more line.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::string line;
    bool open = false;
    for (const Call& call : calls_) {
      if (call.lineEnd) {
        result.push_back(std::move(line));
        line.clear();
        open = false;
      } else {
        line += call.text;
        open = true;
      }
    }
    if (open) result.push_back(std::move(line));
    return result;
  }

  void clear() { calls_.clear(); }

 private:
  void count() {
    if (calls_.size() >= callLimit_) throw std::length_error("too many output calls");
  }

  size_t callLimit_;
  std::vector<Call> calls_;
};

}  // namespace morvel::testing
