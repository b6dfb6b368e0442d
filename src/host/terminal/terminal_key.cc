/*
 * Turns the keys a terminal names and the characters it types into PC keys. Named keys are looked
 * up in a table, with F1 to F10 worked out by offset; characters go through code page 437, and one
 * without a byte there becomes special key 0. A separate list pairs terminfo capability names with
 * values of the same enumeration.
 */
#include "host/terminal/terminal_key.h"

#include "base/cp437.h"

namespace morvel {

namespace {

// The PC key of each named terminal key but the function keys F1 to F10, which follow in turn.
struct NamedKey {
  TerminalKey key;
  Key pc;
};
constexpr NamedKey NamedKeys[] = {
    {TerminalKey::Enter, Key::character(13)},
    {TerminalKey::Backspace, Key::character(8)},
    {TerminalKey::BackTab, Key::special(15)},
    {TerminalKey::Up, Key::special(ExtendedKey::Up)},
    {TerminalKey::Down, Key::special(ExtendedKey::Down)},
    {TerminalKey::Left, Key::special(ExtendedKey::Left)},
    {TerminalKey::Right, Key::special(ExtendedKey::Right)},
    {TerminalKey::Home, Key::special(ExtendedKey::Home)},
    {TerminalKey::End, Key::special(ExtendedKey::End)},
    {TerminalKey::PageUp, Key::special(ExtendedKey::PageUp)},
    {TerminalKey::PageDown, Key::special(ExtendedKey::PageDown)},
    {TerminalKey::Insert, Key::special(ExtendedKey::Insert)},
    {TerminalKey::Delete, Key::special(ExtendedKey::Delete)},
    {TerminalKey::CtrlLeft, Key::special(ExtendedKey::CtrlLeft)},
    {TerminalKey::CtrlRight, Key::special(ExtendedKey::CtrlRight)},
    {TerminalKey::CtrlHome, Key::special(ExtendedKey::CtrlHome)},
    {TerminalKey::CtrlEnd, Key::special(ExtendedKey::CtrlEnd)},
    {TerminalKey::KeypadCenter, Key::special(76)},
    {TerminalKey::F11, Key::special(ExtendedKey::F11)},
    {TerminalKey::F12, Key::special(ExtendedKey::F12)},
    {TerminalKey::Other, Key::special(0)},
};

}  // namespace

Key pcKeyOf(TerminalKey key) {
  for (const NamedKey& named : NamedKeys) {
    if (named.key == key) return named.pc;
  }
  // Only F1 to F10 get this far, so both their enumerators and their PC codes must stay
  // consecutive: F5 gives n = 4 and the code ExtendedKey::F1 + 4. An enumerator added without a
  // row in the table would also land here and get a code from its distance to F1.
  int n = static_cast<int>(key) - static_cast<int>(TerminalKey::F1);
  return Key::special(static_cast<uint8_t>(ExtendedKey::F1 + n));
}

Key pcKeyOfCharacter(char32_t codePoint) {
  // Terminals differ in which of the two their Backspace key sends, so both are settled before the
  // code page is asked.
  if (codePoint == 127 || codePoint == 8) return Key::character(8);
  int byte = cp437TypedByte(codePoint);
  if (byte < 0) return Key::special(0);
  return Key::character(static_cast<uint8_t>(byte));
}

std::vector<TerminfoKeyName> terminfoKeyNames() {
  std::vector<TerminfoKeyName> names = {
      {"kcuu1", TerminalKey::Up},       {"kcud1", TerminalKey::Down},
      {"kcub1", TerminalKey::Left},     {"kcuf1", TerminalKey::Right},
      {"khome", TerminalKey::Home},     {"kend", TerminalKey::End},
      {"kpp", TerminalKey::PageUp},     {"knp", TerminalKey::PageDown},
      {"kich1", TerminalKey::Insert},   {"kdch1", TerminalKey::Delete},
      {"kent", TerminalKey::Enter},     {"kcbt", TerminalKey::BackTab},
      {"kLFT5", TerminalKey::CtrlLeft}, {"kRIT5", TerminalKey::CtrlRight},
      {"kHOM5", TerminalKey::CtrlHome}, {"kEND5", TerminalKey::CtrlEnd},
  };
  for (int n = 0; n < 12; ++n) {
    // Counts on F1 to F12 standing in a row in the enumeration: n = 4 pairs "kf5" with F5.
    names.push_back({"kf" + std::to_string(n + 1),
                     static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + n)});
  }
  return names;
}

}  // namespace morvel
