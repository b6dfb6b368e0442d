// A heading's text read from UTF-8: the code page 437 bytes a reader of the page would see.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/read_notes.h"

namespace morvel {

/// The most bytes a heading's text holds.
inline constexpr size_t MaxHeadingTextBytes = 254;

/// The highest level another format's heading may have: what a .TLO's two level columns hold.
inline constexpr int MaxFormatLevel = 99;

/// Appends `utf8` (valid UTF-8) to `out` as code page 437 bytes: ASCII letters and signs stay;
/// a tab, line feed or carriage return is a blank (a line break reads as one); a character above
/// 127 becomes its code page 437 byte; anything else (a character the code page lacks, a control
/// character, and the pictures the screen draws for control codes, which would be those codes)
/// is "?", counted in `notes.unmapped`.
void appendHeadingText(std::string_view utf8, std::string& out, ReadNotes& notes);

/// Cuts `text` to MaxHeadingTextBytes, counting a cut in `notes.cut`.
void limitHeadingText(std::string& text, ReadNotes& notes);

}  // namespace morvel
