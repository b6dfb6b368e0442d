// Short aliases for the host files that no typed 8 + 3 name reaches, as the FAT file systems give
// them to long names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvel {

/// True when a typed name reaches the host file name `hostName` (UTF-8) by the file-name rules,
/// letters in any case: a name part of 1 to 8 characters, then, when there is a ".", an
/// extension of 1 to 3; no blank at the start of the name or at the end of either part; every
/// character one that a typed name gives (a code page 437 byte of 32 to 126 or 128 to 255, but
/// not ".", "/" or ":", which ends a drive or device prefix).
bool reachedByTypedName(std::string_view hostName);

/// The short aliases among the regular files `hostNames` of one directory (hidden ones left
/// out): for each name, in the same order, its alias as a host name when no typed name reaches
/// it, or when it equals an earlier name in bytewise order but for ASCII case (of such names
/// only the first keeps its name), else the empty text. An alias is up to 6 characters of the name
/// part (before the last
/// "."), blanks and dots left out, ASCII letters in upper case and a character that no typed
/// name gives as "_"; then "~N"; then "." and up to 3 characters of the extension, formed
/// alike, when that leaves any. N counts from 1 among the long names of the same first
/// characters and extension, in the bytewise order of the host names, and skips a number whose
/// alias is, without regard to ASCII case, a name that one of `hostNames` keeps. From N = 10 on the
/// characters before "~" are cut so that the name part keeps to 8, and N also skips an alias
/// that a group whose first characters (then extension) come earlier bytewise already has.
std::vector<std::string> shortAliases(const std::vector<std::string>& hostNames);

}  // namespace morvel
