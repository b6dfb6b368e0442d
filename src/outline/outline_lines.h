// The lines of an outline file, read in blocks of whole 128-byte records.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/file_system.h"
#include "base/interfaces/read_ahead.h"
#include "outline/heading_record.h"

namespace morvel {

/// Reads `file` through bounded blocks, so an outline of any size is read in constant memory,
/// and cuts it into lines by the line rules. Past its first blocks, a long outline that reads
/// ahead is read by its `ReadAhead`, so that reading and printing overlap. `operation` names the
/// caller's operation in the condition a failing read raises (the host's code, that operation).
class OutlineLines final {
 public:
  /// Takes `file` over; nothing is read yet.
  explicit OutlineLines(std::unique_ptr<InputFile> file);
  /// Once a read has been left behind (Termination::readLeftBehind), the file is left open (never
  /// destroyed): that read may still be in progress on its thread.
  ~OutlineLines();
  OutlineLines(const OutlineLines&) = delete;
  OutlineLines& operator=(const OutlineLines&) = delete;

  /// Makes sure a byte is waiting unless the data has ended; false at the end of the data.
  /// Raises the host's condition when reading fails.
  bool haveByte(const char* operation);
  /// True when no byte is left, or the next byte is 26. Raises as `haveByte`.
  bool atEnd(const char* operation);
  /// Reads the next line by the line rules (CR, LF runs, NUL dropped, 26, the 255-byte cut) into
  /// `line()`; an empty line at the end of the data. Raises as `haveByte`.
  void readLine(const char* operation);
  /// The bytes read so far and not yet past, from the file's first byte on: right after the
  /// first `haveByte`, the first block (the first 64 KiB of a regular file).
  std::string_view firstBytes() const {
    return blockOffset_ == 0 ? std::string_view(data_, filled_) : std::string_view();
  }
  /// The line `readLine` read last; its storage is kept from line to line.
  const std::string& line() const { return line_; }
  /// The next line in place, when it is a common heading (see `OutlineReader::nextCommonHeading`):
  /// fills `heading` with a view into the block and takes the line, else gives false and takes
  /// nothing. Never raises.
  bool commonHeading(HeadingView& heading);
  /// The bytes read and not yet taken, in place: a view into the block, which has
  /// `ReadAhead::Slack` readable bytes past its end (takeCommonHeading's slack). Valid until the
  /// outline is used again; empty once the block is used up, even where the data goes on.
  std::string_view pending() const {
    return std::string_view(data_ + position_, filled_ - position_);
  }
  /// Takes the bytes of `pending()` up to `next` (a place in it, or its end), which must be
  /// whole lines (as takeCommonHeading takes them).
  void takeUpTo(const char* next) { position_ = static_cast<size_t>(next - data_); }
  /// The file, and in `offset` where in it the next byte stands, for a reader of its own at
  /// offsets (`InputFile::readAt`); nullptr when the file is not read so or the data ended.
  /// Stops the read ahead and drops the bytes held: the lines go on from `offset` as read anew.
  InputFile* fileAt(uint64_t& offset);
  /// Goes on with the byte at `offset` of the file (a line's first byte), the bytes held
  /// dropped; the next read goes there first.
  void resumeAt(uint64_t offset);

 private:
  /// The next byte other than 0 (the zeros before it dropped), not taken; -1 at the end of data.
  int peekVisible(const char* operation);

  // The next bytes: into the own block for the first blocks, then from a reader's blocks.
  void readBlock(const char* operation);

  std::unique_ptr<InputFile> file_;
  // Destroyed before file_, which it reads.
  std::unique_ptr<ReadAhead> reader_;
  std::vector<char> block_;
  const char* data_;  // the bytes being cut: block_, or a reader's block
  size_t ownBlocksRead_ = 0;
  uint64_t blockOffset_ = 0;  // where in the file data_ begins
  size_t position_ = 0;
  size_t filled_ = 0;
  bool endOfData_ = false;
  bool seekFirst_ = false;  // the next read goes to blockOffset_ first
  std::string line_;
};

}  // namespace morvel
