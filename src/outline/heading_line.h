// The heading of one outline line, as the heading parse (heading_parse.h) reads it.
#pragma once

#include <string_view>

#include "outline/heading_record.h"

namespace morvel {

/// Reads `line` as a heading line into `heading` and returns true, or returns false when the
/// line ends the outline (empty, or not beginning with "."). Raises IllegalFunctionCall from
/// `operation` for a negative level. Reuses `heading.text`'s storage.
bool readHeadingLine(std::string_view line, HeadingRecord& heading, const char* operation);

}  // namespace morvel
