// The heading layout written straight into a disk target's output block.
#pragma once

#include <string_view>

#include "base/print_settings.h"
#include "outline/layout/text_output.h"

namespace morvel {

/// Writes the heading exactly as layOutHeading writes it to a disk file (line ends 13 10, no fit
/// rule), straight into `out`, and returns true. Returns false with nothing written where
/// layOutHeading would raise, or where the heading might not fit in the room of `out`: the
/// caller then lays it out with layOutHeading, which is the definition of these bytes.
/// `text` must have `TextSlack` readable bytes past its end (a HeadingView's text has them),
/// `label` LabelBuffer::ReadableBytes from its start (a LabelBuffer's label has them).
bool layOutHeadingDirectly(int level, std::string_view text, std::string_view label,
                           const PrintSettings& settings, OutputSpan& out);

}  // namespace morvel
