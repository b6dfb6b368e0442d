// The reader of each format an outline may be read in.
#pragma once

#include "formats/outline_format.h"
#include "formats/read_notes.h"
#include "outline/heading_source.h"

namespace morvel {

/// What makes the heading source of `format` for OutlineReader::open, counting in `notes`
/// (which outlives the reader); nothing for the .TLO, which the reader reads itself.
HeadingSourceMaker headingSourceMaker(OutlineFormat format, ReadNotes& notes);

}  // namespace morvel
