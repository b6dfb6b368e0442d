// Lays one heading out into indented, wrapped lines.
#pragma once

#include <string_view>

#include "control/print_settings.h"
#include "output/text_output.h"

namespace morvel {

/// Writes the heading of `level` with `text` and `label` (from numberHeading; not used at level
/// 0) to `out`: the separating line end, margin and level indent, the word wrap at the line
/// width, continuation prefixes and line spacing. Raises 5 when the count of margin and indent
/// blanks is negative, after the separating line end. Always ends, and prints every character
/// of label and text once, in order: a word that no break at a blank can place is cut at the
/// available width, and every line holds at least one character of the heading (see the .cc).
void layOutHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings, TextOutput& out);

}  // namespace morvel
