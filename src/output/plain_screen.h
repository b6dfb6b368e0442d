// The screen (SCRN:) as batch mode writes it, for a run that shows no console.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text_sink.h"
#include "outline/layout/heading_frame.h"
#include "output/screen_writer.h"

namespace morvel {

/// The screen as plain text: bytes drawn as their UTF-8 glyphs, each line end a newline, control
/// codes acting on the column model as on the console's screen (13 and 10 end the line, 9 blanks
/// to the next multiple of 8, 28 and 29 move the cursor, 12 clears, 7 is silent), text past
/// column W going on in the same output line. Only the cursor of the screen is kept, which is
/// all the fit rule needs.
class PlainScreen final : public ScreenWriter {
 public:
  /// A screen `width` columns wide (80), its cursor in column 1 of `row` (1..24).
  PlainScreen(TextSink& sink, int width, int row);
  PlainScreen(const PlainScreen&) = delete;
  PlainScreen& operator=(const PlainScreen&) = delete;

  /// Moves the cursor (row 1..24, column 1..W; not checked); writes nothing.
  void moveTo(int row, int column) {
    row_ = row;
    column_ = column;
  }
  int row() const { return row_; }

  int width() const override { return width_; }
  int columnsUsed() const override { return column_ - 1; }
  void showBytes(std::string_view bytes) override;
  void showLineEnd() override;
  /// In one pass straight into the sink, where no byte of the heading acts on the screen (a
  /// tab, a line end, a cursor move ...) and its lines may take no more than the room limit.
  /// `text` has `TextSlack` readable bytes past its end.
  bool showHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings) override;

  /// A chunk starts where its heading would: in column 1 (ScreenChunks).
  bool takesChunks() const override { return column_ == 1; }
  std::unique_ptr<ChunkTarget> chunkTarget(size_t blocks) override;
  /// Shows `shown`, text as showHeading shows it, and moves the cursor as it moved a screen
  /// that showed it from column 1 of row 1 to `row` and `column` (the rows beyond the last
  /// scrolled).
  void showLaidOut(std::string_view shown, int row, int column);

  /// The most bytes one heading may take in the sink to be shown in one pass.
  static constexpr int64_t MaxHeadingRoom = 256 * 1024;
  /// Lowers the most bytes one heading may ask of the sink in one pass (MaxHeadingRoom at
  /// most): a sink of fixed room gives what it has left.
  void limitRoom(int64_t bytes) { roomLimit_ = std::min(bytes, MaxHeadingRoom); }

 private:
  /// Moves the cursor on by `cells` drawn glyphs.
  void moveOn(size_t cells);
  /// Column 1 of the next row.
  void nextLine();
  /// Acts on `byte`, one that acts on the screen (actsOnScreen), writing what it shows at
  /// `out`; returns the end.
  char* showControl(uint8_t byte, char* out);
  struct Shown;
  /// showHeading of a plain heading on the settled screen: the cursor in column 1 of the last
  /// row (which it never leaves), line ends after every line, a margin short of the width.
  /// False, with nothing written, where its room is beyond the limit.
  bool showSettledHeading(const HeadingFrame& frame);
  /// A line end at `out` when an item of `length` does not fit on the rest of the row (the fit
  /// rule); returns the end.
  char* fit(int64_t length, char* out);

  TextSink& sink_;
  int width_;
  int row_;
  int column_ = 1;
  int64_t roomLimit_ = MaxHeadingRoom;
};

}  // namespace morvel
