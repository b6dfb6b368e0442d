// The lines of a UTF-8 text file, for the readers that read their format by line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/file_system.h"
#include "formats/utf8_check.h"

namespace morvel {

/// Reads a file in blocks and hands out its lines: a line ends at a line feed, which is not
/// part of it, nor is a carriage return before it; a UTF-8 byte order mark at the start is no
/// part of the first line. Raises DiskMediaError from `operation`, naming the line, where the
/// file is not UTF-8, and what reading the file raises.
class Utf8Lines {
 public:
  Utf8Lines(std::unique_ptr<InputFile> file, const char* operation);
  /// The next line in `line` (valid until the next call), or false at the end of the file.
  bool next(std::string_view& line);
  /// The number (from 1) of the line `next` gave last.
  int64_t lineNumber() const { return number_; }

 private:
  /// Reads the next block behind what is left; false at the end of the file.
  bool fill();

  std::unique_ptr<InputFile> file_;
  const char* operation_;
  Utf8Check check_;
  std::string buffer_;
  size_t start_ = 0;  // where the next line begins in buffer_
  bool ended_ = false;
  bool first_ = true;
  int64_t number_ = 0;
};

}  // namespace morvel
