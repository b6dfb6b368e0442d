// The rule of a common heading line, which the heading loop takes in place.
#pragma once

#include <cstddef>

#include "outline/heading_record.h"

namespace morvel {

/// The common heading at `line`, of which `left` bytes are at hand: it begins with ".", holds
/// no byte 0, 10 or 26, ends in 13 10 within the bytes at hand and within 254 bytes, and its
/// level field is a digit behind a blank or a digit. Then `heading` gets its level and its text
/// (a view into `line`) and the result is the line's length with its line end; otherwise 0 and
/// `heading` is untouched. Such a line is read by the line rules exactly as it stands.
size_t takeCommonHeading(const char* line, size_t left, HeadingView& heading);

/// The first place in [from, to] of `bytes` that follows a byte other than 0 and 10 and then
/// 13 10, or `to` + 1 when there is none; `from` is at least 3. Whatever came before, the line
/// rules end a line there (such a 13 ends a line and takes the 10 after it), so a line begins
/// at that place unless the data ended before it.
size_t findSureLineStart(const char* bytes, size_t from, size_t to);

}  // namespace morvel
