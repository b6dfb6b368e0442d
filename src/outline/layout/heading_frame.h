// The frame of a heading: what every line of it shares (margin and level indent, the
// continuation prefix, the line ends, the separation, the level-0 placeholder), and its bytes
// as the layout numbers them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/print_settings.h"
#include "outline/layout/blank_search.h"

namespace morvel {

/// A heading's bytes as the layout numbers them: the label, then the text.
class HeadingBytes {
 public:
  HeadingBytes(std::string_view label, std::string_view text) : label_(label), text_(text) {}
  int64_t size() const { return static_cast<int64_t>(label_.size() + text_.size()); }
  std::string_view label() const { return label_; }
  std::string_view text() const { return text_; }

  /// The highest position of a blank in [low, high], or -1.
  [[gnu::always_inline]] int64_t lastBlank(int64_t low, int64_t high) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (high >= split) {
      const int64_t at = lastBlankIn(text_.data(), std::max(low, split) - split, high - split);
      if (at >= 0) return split + at;
    }
    if (low < split) return lastBlankIn(label_.data(), low, std::min(high, split - 1));
    return -1;
  }

  /// lastBlank where `low` lies in the text.
  [[gnu::always_inline]] int64_t lastTextBlank(int64_t low, int64_t high) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    const int64_t at = lastBlankIn(text_.data(), low - split, high - split);
    return at >= 0 ? split + at : -1;
  }

  /// Copies the positions [from, to) to `out`, the label's with `copyLabel(out, bytes, count)`
  /// and the text's with `copyText`; returns the end.
  template <typename CopyLabel, typename CopyText>
  char* copyTo(int64_t from, int64_t to, char* out, CopyLabel&& copyLabel,
               CopyText&& copyText) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (from < split) {
      const int64_t stop = std::min(to, split);
      copyLabel(out, label_.data() + from, static_cast<size_t>(stop - from));
      out += stop - from;
      from = stop;
    }
    if (from < to) {
      copyText(out, text_.data() + (from - split), static_cast<size_t>(to - from));
      out += to - from;
    }
    return out;
  }

  /// Calls `piece(bytes)` for the positions [from, to) in order: a part of the label, a part of
  /// the text, or both.
  template <typename Piece>
  void forEachPiece(int64_t from, int64_t to, Piece&& piece) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (from < split) {
      const int64_t stop = std::min(to, split);
      piece(label_.substr(static_cast<size_t>(from), static_cast<size_t>(stop - from)));
      from = stop;
    }
    if (from < to) {
      piece(text_.substr(static_cast<size_t>(from - split), static_cast<size_t>(to - from)));
    }
  }

 private:
  std::string_view label_;
  std::string_view text_;
};

/// What every line of one heading shares.
struct HeadingFrame {
  HeadingBytes heading;  // level 0 has no label
  bool separated;        // one line end comes before the first line
  int64_t margin;        // blanks in front of every line (margin and level indent), apart
  int64_t lineEnds;      // line ends after every line
  int64_t prefix;        // blanks in front of what follows a break
  int64_t available;     // columns for a line's text
  int64_t hidden;        // blanks in front of a level-0 heading that are never printed

  /// False where the count of margin blanks is negative or beyond what a target's writeBlanks
  /// takes: layOutHeading raises then, after the separating line end.
  bool writable() const { return margin >= 0 && margin <= std::numeric_limits<int32_t>::max(); }
};

/// The frame of the heading of `level` with `text` and `label` under `settings`. Level 0 has
/// no label (`label` is not used) and is written behind a placeholder of three blanks that are
/// never printed, its lines without the level indent, each followed by one line end (two when
/// the separation level is 0); every other level, 21 and deeper too, is indented by its level
/// and followed by the line spacing's line ends. A continued line starts with the prefix: three
/// blanks for alpha and numeric labels (three columns after the label's first), the label's
/// width for section labels, none while numbering is off.
inline HeadingFrame frameHeading(int level, std::string_view text, std::string_view label,
                                 const PrintSettings& settings) {
  constexpr int64_t Placeholder = 3;
  constexpr int64_t LabelContinuation = 3;
  const bool levelZero = level == 0;
  if (levelZero) label = {};
  const int64_t levelIndent = (int64_t{level} - 1) * settings.indentPerLevel;
  int64_t prefix = 0;
  if (levelZero) {
    prefix = Placeholder;
  } else if (settings.numberingOn) {
    prefix = settings.sectionLabels ? static_cast<int64_t>(label.size()) : LabelContinuation;
  }
  return HeadingFrame{HeadingBytes(label, text),
                      level <= settings.separationLevel,
                      levelZero ? settings.leftMargin : settings.leftMargin + levelIndent,
                      levelZero ? (settings.separationLevel == 0 ? 2 : 1)
                                : std::max<int64_t>(settings.lineSpacing, 0),
                      prefix,
                      settings.lineWidth - levelIndent,
                      levelZero ? Placeholder : 0};
}

}  // namespace morvel
