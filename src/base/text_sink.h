// Where plain text output goes.
#pragma once

#include <string_view>

namespace morvel {

/// Takes text and passes it on in order; `flush` hands on what is held back.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void append(std::string_view text) = 0;
  virtual void flush() = 0;
};

}  // namespace morvel
