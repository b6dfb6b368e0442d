// Headings of an outline that is not a .TLO, for the reader to hand on as its own.
#pragma once

#include <functional>
#include <memory>

#include "base/interfaces/file_system.h"
#include "outline/heading_record.h"

namespace morvel {

/// The headings of an outline file in another program's format, in file order.
class HeadingSource {
 public:
  virtual ~HeadingSource() = default;
  /// Fills `heading` with the next heading (level 0 to 99, a text of at most 254 bytes without
  /// a byte 0) and returns true, or returns false at the end of the outline. The text goes into
  /// the storage `heading.text` has (the layout reads a short text in whole pieces, past its end
  /// within the room the printer reserved). Raises the conditions of its format and those of
  /// reading the file.
  virtual bool nextHeading(HeadingRecord& heading) = 0;
};

/// Makes the source that reads a format from the file just opened; may raise as reading does.
using HeadingSourceMaker =
    std::function<std::unique_ptr<HeadingSource>(std::unique_ptr<InputFile>)>;

}  // namespace morvel
