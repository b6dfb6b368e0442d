// Number labels of headings from per-level counters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/print_settings.h"
#include "outline/numbering/heading_label.h"
#include "outline/numbering/level_counters.h"

namespace morvel {

/// Advances `counters` for a heading of `level` and writes its label into `label` (cleared
/// first; empty for level 0 and while numbering is off; otherwise it ends in one blank).
/// Raises IllegalFunctionCall when the label cannot be formed (a code above 255, or a
/// level above 20 with numbering on), after the counter update. Levels below 1 take no part;
/// levels above 20 set previousLevel but own no counter. Only counters 1 to 20 and the first
/// 20 characters of the label scheme are ever touched. The counter rule is advanceCounters, the
/// label rule LabelBuffer::form.
void numberHeading(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                   std::string& label);

/// numberHeading's steps with the label formed in `buffer`, as a view into it in `label`:
/// advances `counters` and returns true, or false where numberHeading raises (after the
/// counter update). Inline: the heading loop runs it for every heading.
inline bool numberHeading(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                          LabelBuffer& buffer, std::string_view& label) {
  label = {};
  if (level < 1) return true;
  advanceCounters(counters, level);
  return buffer.form(level, settings, counters, label);
}

/// Raises what numberHeading raises for a label that cannot be formed.
[[noreturn]] void refuseLabel();

}  // namespace morvel
