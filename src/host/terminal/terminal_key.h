// The keys a terminal names, and the PC keys they are.
#pragma once

#include <string>
#include <vector>

#include "base/key.h"

namespace morvel {

/// Keys a terminal reports by name (terminfo or a standard sequence), before they become PC keys.
enum class TerminalKey {
  Enter,
  Backspace,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  KeypadCenter,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Other,
};

/// The PC key of a named terminal key; `Key::special(0)` for a key the PC has no code for.
Key pcKeyOf(TerminalKey key);

/// The key that types the Unicode character `codePoint`: its code page 437 byte (DEL and Ctrl-H
/// are Backspace, 8); `Key::special(0)` when the code page has no such character.
Key pcKeyOfCharacter(char32_t codePoint);

/// A terminfo key capability and the key it names.
struct TerminfoKeyName {
  std::string name;
  TerminalKey key;
};

/// The terminfo names of the keys the editor tells apart, with the extended names of the Ctrl
/// keys (kLFT5 ...), which a terminal's entry may lack.
std::vector<TerminfoKeyName> terminfoKeyNames();

}  // namespace morvel
