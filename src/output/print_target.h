// One kind of place a print job's text goes: a printer port, the screen or a disk file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

/// A print target open for one job. The print channel makes one when it opens, checks that it
/// is open before every call and names the operation that any condition is raised from.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  /// Writes `text` under the target's fit rule (an empty text writes nothing).
  virtual void writeText(std::string_view text, const char* operation) = 0;
  /// Exactly `writeText` of `count` blanks (nothing for a count of 0 or less); by default
  /// that is what it does.
  virtual void writeBlanks(int32_t count, const char* operation);
  /// Writes one line end.
  virtual void endLine(const char* operation) = 0;
  /// Finishes the target; nothing is written to it afterwards.
  virtual void close(const char* operation) = 0;
  /// False once a failure has closed the target by itself (a disk file that could not be
  /// written); every call but `close` then raises BadFileNumber.
  virtual bool isOpen() const { return true; }

 private:
  std::string blanks_;  // for writeBlanks, grown to the longest run asked for
};

}  // namespace morvel
