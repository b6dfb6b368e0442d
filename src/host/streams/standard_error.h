// Messages on standard error.
#pragma once

#include <string>
#include <string_view>

namespace morvel {

/// `text` as it may reach a terminal: valid UTF-8 stays, but every control (C0, DEL and the C1
/// controls U+0080 to U+009F) and every byte of invalid UTF-8 (overlong and cut-off forms,
/// surrogates included) is written as an escape: "\n", "\r", "\t", else "\x" and two hex digits
/// per byte ("\x1b", "\xc2\x9b", "\x9b").
std::string escapeForTerminal(std::string_view text);

/// Writes `line`, escaped, and a newline to standard error in one write; what cannot be written
/// is dropped (there is nowhere left to report it).
void writeErrorLine(std::string_view line);

}  // namespace morvel
