/*
 * Turns blocks of a file into lines. Each block is checked as UTF-8 as it arrives, so an error can
 * be raised before the valid lines ahead of it in the same block are handed out.
 */
#include "formats/utf8_lines.h"

#include "base/error_condition.h"

namespace morvel {

namespace {

constexpr size_t BlockBytes = 64 * 1024;
constexpr std::string_view ByteOrderMark = "\xef\xbb\xbf";

}  // namespace

Utf8Lines::Utf8Lines(std::unique_ptr<InputFile> file, const char* operation)
    : file_(std::move(file)), operation_(operation) {}

bool Utf8Lines::fill() {
  if (ended_) return false;
  // Drops the lines already handed out, which is why a view from the last call does not outlive
  // the next one.
  buffer_.erase(0, start_);
  start_ = 0;
  const size_t had = buffer_.size();
  buffer_.resize(had + BlockBytes);
  const size_t got = file_->read(buffer_.data() + had, BlockBytes);
  buffer_.resize(had + got);
  if (got == 0) {
    ended_ = true;
    // The file may stop inside a character, which feed alone does not report.
    if (!check_.complete()) {
      throw ErrorCondition(cond::DiskMediaError, operation_, check_.line(), "not UTF-8");
    }
    return false;
  }
  if (!check_.feed(buffer_.data() + had, got)) {
    throw ErrorCondition(cond::DiskMediaError, operation_, check_.line(), "not UTF-8");
  }
  return true;
}

bool Utf8Lines::next(std::string_view& line) {
  size_t end = buffer_.find('\n', start_);
  while (end == std::string::npos) {
    // Counted from start_, because fill moves the unread bytes to the front: with 10 bytes and
    // start_ at 6, the search resumes at 4.
    const size_t searched = buffer_.size() - start_;
    if (!fill()) break;
    end = buffer_.find('\n', start_ + searched);
  }
  // By now a whole line or the whole file is buffered, so short reads cannot split the mark.
  if (first_) {
    first_ = false;
    if (std::string_view(buffer_).substr(start_, ByteOrderMark.size()) == ByteOrderMark) {
      start_ += ByteOrderMark.size();
    }
  }
  if (end == std::string::npos) {
    // Only a last line without a line feed gets past here; a final line feed adds no empty line.
    if (start_ == buffer_.size()) return false;
    end = buffer_.size();
  }
  line = std::string_view(buffer_).substr(start_, end - start_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  start_ = end < buffer_.size() ? end + 1 : end;
  ++number_;
  return true;
}

}  // namespace morvel
