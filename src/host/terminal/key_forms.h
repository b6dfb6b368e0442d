// What the standard key sequences name, once the decoder has delimited one.
#pragma once

#include <optional>
#include <string_view>

#include "base/key.h"

namespace morvel {

/// The key of `Esc [ parameters intermediates final`: xterm's and the VT220's forms with the
/// modifier parameter (`1;5D`, `3;5~`), rxvt's `$ ^ @` endings and `Esc [ a..d`, Shift-Tab.
/// Nothing for a bracketed-paste marker (`200~`, `201~`); the refused key `Key::special(0)` for
/// any other sequence (mouse and focus reports, a modifier with Alt or Meta, an unknown form).
std::optional<Key> csiKey(std::string_view parameters, bool intermediates, unsigned char final);

/// The key of `Esc O parameters final`: arrows, Home, End, F1-F4, rxvt's Ctrl-arrows
/// (`Esc O a..d`) and the keypad in application mode, which types what the PC's keypad types.
Key ss3Key(std::string_view parameters, unsigned char final);

/// The key of the Linux console's `Esc [ [ final`: F1 to F5.
Key linuxConsoleKey(unsigned char final);

}  // namespace morvel
