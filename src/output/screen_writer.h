// The console as a print target.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/print_settings.h"
#include "output/chunk_target.h"

namespace morvel {

/// What the print channel needs of the screen when the print target is SCRN:.
class ScreenWriter {
 public:
  virtual ~ScreenWriter() = default;
  /// W: 80 or 40.
  virtual int width() const = 0;
  /// c: columns used left of the cursor on its row (0 in column 1).
  virtual int columnsUsed() const = 0;
  /// Shows the bytes as shown text (control codes acting as on the screen), without the fit rule.
  virtual void showBytes(std::string_view bytes) = 0;
  /// Shows a line end.
  virtual void showLineEnd() = 0;
  /// Shows the heading of `level` with `text` and `label` exactly as layOutHeading shows it
  /// through the screen target (the fit rule included) and returns true; or returns false with
  /// nothing shown, and the heading takes the general steps. By default it always does.
  /// `text` has `TextSlack` readable bytes past its end (a HeadingView's text has them).
  virtual bool showHeading(int /*level*/, std::string_view /*text*/, std::string_view /*label*/,
                           const PrintSettings& /*settings*/) {
    return false;
  }
  /// Whether the screen can take a job printed in chunks now (`chunkTarget`); by default not.
  virtual bool takesChunks() const { return false; }
  /// Where a job in chunks puts them, with room for `blocks` chunks at once; nullptr where
  /// `takesChunks` is false.
  virtual std::unique_ptr<ChunkTarget> chunkTarget(size_t /*blocks*/) { return nullptr; }
};

}  // namespace morvel
