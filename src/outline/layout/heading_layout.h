// Lays one heading out into indented, wrapped lines.
#pragma once

#include <string_view>

#include "base/print_settings.h"
#include "outline/layout/text_output.h"

namespace morvel {

/// Writes the heading of `level` with `text` and `label` (from numberHeading) to `out`: the
/// separating line end, margin and level indent, the word wrap at the line width, continuation
/// prefixes and line spacing. Level 0 has no label (`label` is not used); every other level,
/// 21 and deeper too, is laid out as a numbered one. Raises IllegalFunctionCall, after the
/// separating line end, when the count of margin and indent blanks is negative (or beyond what
/// writeBlanks takes). Always ends and prints every character of label and text once, in order:
/// where the break rule finds no blank that lets the heading end, the line is cut at the
/// available width.
void layOutHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings, TextOutput& out);

}  // namespace morvel
