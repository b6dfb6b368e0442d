// Terminfo is read through curses' own copy of it (setupterm, tigetstr).
#define NCURSES_WIDECHAR 1
#include "host/terminal/terminfo.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>  // setupterm; its capability macros are not used here
#undef columns
#undef lines
#include <unistd.h>

#include <cstdlib>

#include "host/terminal/terminal_key.h"

namespace morvel {

std::string terminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers null for a string the terminal lacks and -1 for a name that is no string
  // capability; both become the empty string.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::string();
  return value;
}

std::vector<TerminfoKey> terminfoKeys() {
  std::vector<TerminfoKey> keys;
  for (const TerminfoKeyName& entry : terminfoKeyNames()) {
    // A key the terminal lacks is left out, so no empty sequence gets into the list.
    if (std::string sequence = terminfoString(entry.name.c_str()); !sequence.empty()) {
      keys.push_back({sequence, entry.key});
    }
  }
  return keys;
}

bool hasAlternateScreen() { return !terminfoString("smcup").empty(); }

bool canAddressCursor(std::string& error) {
  const char* type = std::getenv("TERM");
  std::string named = type != nullptr && *type != '\0' ? std::string("'") + type + "'" : "";
  int status = 0;
  // An unset or empty TERM stops before setupterm is called. Passing &status makes setupterm
  // return an error; with a null pointer there it would print a message and exit the program.
  if (named.empty() || setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    error = named.empty() ? "TERM is not set" : "the terminal type " + named + " (TERM) is unknown";
    error += "; MORVEL needs a terminal that can place the cursor";
    return false;
  }
  bool addressable = !terminfoString("cup").empty();
  // Must follow the lookup of "cup", since tigetstr reads the terminal that this frees.
  del_curterm(cur_term);
  if (!addressable) {
    error = "the terminal type " + named +
            " (TERM) cannot place the cursor; MORVEL needs a terminal that can";
  }
  return addressable;
}

}  // namespace morvel
