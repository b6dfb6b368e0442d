// What terminfo says of the terminal: its strings, its keys, whether it can place the cursor.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace morvel {

/// The string capability `name` of the terminal curses has set up, or empty when it lacks it.
std::string terminfoString(const char* name);
/// The key strings terminfo names for the terminal curses has set up, extended names included.
std::vector<TerminfoKey> terminfoKeys();
/// Whether the terminal curses has set up has an alternate screen (which takes the last screen
/// away at the end).
bool hasAlternateScreen();
/// Whether the terminal named by TERM can place the cursor; false and `error` saying why when it
/// cannot, TERM is unset or unknown. Sets the terminal up for the question only.
bool canAddressCursor(std::string& error);

}  // namespace morvel
