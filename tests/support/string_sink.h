// A TextSink that keeps everything appended, for tests that read what a screen wrote.
#pragma once

#include <string>
#include <string_view>

#include "base/text_sink.h"

namespace morvel::testing {

struct StringSink final : TextSink {
  void append(std::string_view more) override { text.append(more); }
  void flush() override { ++flushes; }
  std::string text;
  int flushes = 0;
};

}  // namespace morvel::testing
