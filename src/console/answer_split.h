// How a typed entry becomes one answer field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvel {

/// The one field of `entry`: leading blanks skipped; a field opened by a double quote runs to the
/// next one (or the end) and may be followed by blanks only; an unquoted field runs to the end,
/// its trailing blanks removed. Nothing when the entry holds more than one field (a comma after
/// the field, or text after a closing quote).
std::optional<std::string> splitAnswer(std::string_view entry);

}  // namespace morvel
