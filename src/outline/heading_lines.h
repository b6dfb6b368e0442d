// The lines of a heading as layOutHeading breaks them, without writing them: for a target that
// writes a whole heading in one pass in a form of its own (the screen's). Every line is the
// margin blanks, then one text (continuation blanks and a stretch of the heading), then the
// line ends, exactly the calls layOutHeading makes (writeBlanks, writeText, endLine).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/byte_search.h"
#include "base/print_settings.h"

namespace morvel {

/// A heading's bytes as the layout numbers them: the label, then the text.
class HeadingBytes {
 public:
  HeadingBytes(std::string_view label, std::string_view text) : label_(label), text_(text) {}
  int64_t size() const { return static_cast<int64_t>(label_.size() + text_.size()); }
  std::string_view label() const { return label_; }
  std::string_view text() const { return text_; }

  /// The highest position of a blank in [low, high], or -1.
  int64_t lastBlank(int64_t low, int64_t high) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (high >= split) {
      const int64_t from = std::max(low, split) - split;
      const size_t count = static_cast<size_t>(high - split - from + 1);
      const size_t at = findLastBlank(text_.data() + from, count);
      if (at != count) return split + from + static_cast<int64_t>(at);
    }
    if (low < split) {
      const int64_t to = std::min(high, split - 1);
      const size_t count = static_cast<size_t>(to - low + 1);
      const size_t at = findLastBlank(label_.data() + low, count);
      if (at != count) return low + static_cast<int64_t>(at);
    }
    return -1;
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
};

/// The frame of the heading of `level` with `text` and `label` under `settings`; nothing where
/// layOutHeading raises (a count of margin blanks that is negative or too large).
inline std::optional<HeadingFrame> frameHeading(int level, std::string_view text,
                                                std::string_view label,
                                                const PrintSettings& settings) {
  // The blanks in front of a level-0 heading's text, and the continuation of alpha and numeric
  // labels three columns after the label's first.
  constexpr int64_t Placeholder = 3;
  constexpr int64_t LabelContinuation = 3;
  const bool levelZero = level == 0;
  if (levelZero) label = {};
  const int64_t levelIndent = (int64_t{level} - 1) * settings.indentPerLevel;
  const int64_t margin = levelZero ? settings.leftMargin : settings.leftMargin + levelIndent;
  if (margin < 0 || margin > std::numeric_limits<int32_t>::max()) return std::nullopt;
  int64_t prefix = 0;
  if (levelZero) {
    prefix = Placeholder;
  } else if (settings.numberingOn) {
    prefix = settings.sectionLabels ? static_cast<int64_t>(label.size()) : LabelContinuation;
  }
  return HeadingFrame{HeadingBytes(label, text),
                      level <= settings.separationLevel,
                      margin,
                      levelZero ? (settings.separationLevel == 0 ? 2 : 1)
                                : std::max<int64_t>(settings.lineSpacing, 0),
                      prefix,
                      settings.lineWidth - levelIndent,
                      levelZero ? Placeholder : 0};
}

/// Calls `line(blanks, from, to)` for each line of the heading in order: the line's text is
/// `blanks` blanks followed by the heading's positions [from, to). Every line holds at least
/// one position of the heading or ends it (a break blank counts as held), so a heading of N
/// positions has at most N + 1 lines.
template <typename Line>
void forEachHeadingLine(const HeadingFrame& heading, Line&& line) {
  // A copy of its own: the line's writes (through a char pointer, which may point anywhere)
  // cannot change it, so it stays in registers.
  const HeadingFrame frame = heading;
  const int64_t size = frame.heading.size();
  // The line's working text: `lead` blanks (the first `hidden` of them never printed), then the
  // heading from position `at`.
  int64_t at = 0;
  int64_t lead = frame.hidden;
  for (;;) {
    const int64_t length = lead + size - at;
    int64_t segment = length;
    bool atBlank = false;
    if (frame.available <= length && length > lead) {
      // The rightmost blank behind the prefix (or the label's first character) where the line
      // may break; else a cut at the available width.
      const int64_t lowest = std::min(frame.prefix + 1, lead + 2);
      const int64_t high = std::min(frame.available + 1, length);
      int64_t blank = -1;
      if (high >= lowest) {
        blank = frame.heading.lastBlank(at + lowest - 1 - lead, at + high - 1 - lead);
      }
      if (blank >= 0) {
        atBlank = true;
        segment = blank - at + lead;
      } else {
        segment = std::max(frame.available, lead + 1);
      }
    }
    line(lead - frame.hidden, at, at + segment - lead);
    at += segment - lead;
    if (at == size) return;
    if (atBlank) ++at;  // the prefix blanks cover the break blank
    lead = frame.prefix;
  }
}

}  // namespace morvel
