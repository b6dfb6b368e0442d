// Lays one heading out into indented, wrapped lines.
#pragma once

#include <string_view>

#include "control/print_settings.h"
#include "output/text_output.h"

namespace morvel {

/// Writes the heading of `level` with `text` and `label` (from numberHeading) to `out`: the
/// separating line end, margin and level indent, the word wrap at the line width, continuation
/// prefixes and line spacing. Raises 5 when the count of margin and indent blanks is negative.
/// Always ends, and prints every character of label and text once, in order.
void layOutHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings, TextOutput& out);

}  // namespace morvel
