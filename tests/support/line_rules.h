// The outline's line and heading rules, read straight from their wording one byte at a time:
// the plain model the reader's tests and its fuzz target hold the reader to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outline/heading_record.h"

namespace morvel::testing {

/// The lines `bytes` hold up to the end of the data or the mark 26: a carriage return ends a
/// line (a line feed right after it is taken with it), except right after line feeds, where it
/// stays in the line; line feeds stay in the line; a byte 0 is dropped wherever it stands; a
/// line holds at most 255 bytes.
std::vector<std::string> linesByTheRules(std::string_view bytes);

/// The headings of those lines, up to the first line that does not begin with ".": the level
/// from columns 7 and 8 by the number rule, the text after the first two adjacent blanks (or
/// after the point). `condition` is IllegalFunctionCall when a negative level stopped them,
/// else 0.
struct HeadingsByTheRules {
  std::vector<HeadingRecord> headings;
  int condition = 0;
};
HeadingsByTheRules headingsByTheRules(std::string_view bytes);

}  // namespace morvel::testing
