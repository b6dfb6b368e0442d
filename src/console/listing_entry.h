// A host file name as one 12-character entry of the directory listing.
#pragma once

#include <string>
#include <string_view>

namespace morvel {

/// The 12 code page 437 bytes that show `hostName`: the name part padded to 8, "." (a blank when
/// there is no extension), the extension padded to 3. The extension is what follows the last
/// "."; letters keep their case. UTF-8 of a code page 437 character becomes that byte, anything
/// else that is not valid UTF-8 of such a character becomes "?". A part too long for its field
/// keeps its first 7 (name) or 2 (extension) bytes and ends in "~", so a cut name is never taken
/// for a whole one.
std::string listingEntry(std::string_view hostName);

}  // namespace morvel
