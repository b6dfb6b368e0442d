// Messages on standard error.
#pragma once

#include <string>
#include <string_view>

#include "base/interfaces/standard_streams.h"

namespace morvel {

/// `text` as it may reach a terminal: valid UTF-8 stays, but every control (C0, DEL and the C1
/// controls U+0080 to U+009F) and every byte of invalid UTF-8 (overlong and cut-off forms,
/// surrogates included) is written as an escape: "\n", "\r", "\t", else "\x" and two hex digits
/// per byte ("\x1b", "\xc2\x9b", "\x9b").
std::string escapeForTerminal(std::string_view text);

// writeErrorLine (base/interfaces/standard_streams.h) writes its line escaped so.

}  // namespace morvel
