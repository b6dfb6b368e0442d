// How a line of text becomes a typed entry: the rule batch input, the command line and the
// console share.
#pragma once

#include <string>
#include <string_view>

namespace morvel {

/// `line` as the entry it types: valid UTF-8 whose every character has a code page 437 byte
/// gives those bytes, as typing it at a terminal would (the first 255 characters decide); any
/// other text is taken byte for byte. Either way cut to the 255 bytes an entry holds.
std::string entryOf(std::string_view line);

/// Cuts `entry` (already code page 437 bytes) to the 255 bytes an entry holds.
void cutToEntry(std::string& entry);

}  // namespace morvel
