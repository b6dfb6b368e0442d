/*
 * Pins down how curses input turns into PC keys: pcKeyOf takes a named terminal key,
 * pcKeyOfCharacter a code point. Each test walks a table of input and expected key, and EXPECT_EQ
 * lets the loop go on after a mismatch, so one run shows all the wrong rows.
 */
#include <gtest/gtest.h>

#include "host/terminal/curses_terminal.h"

namespace morvel {
namespace {

TEST(CursesKeys, NamedKeysBecomePcKeys) {
  // Enter and Backspace are the two rows that give plain characters, 13 and 8. The rest expect a
  // special code, down to 0 for a key with no mapping.
  const struct {
    TerminalKey key;
    Key pc;
  } Cases[] = {
      {TerminalKey::Enter, Key::character(13)},   {TerminalKey::Backspace, Key::character(8)},
      {TerminalKey::Up, Key::special(72)},        {TerminalKey::Down, Key::special(80)},
      {TerminalKey::Left, Key::special(75)},      {TerminalKey::Right, Key::special(77)},
      {TerminalKey::Home, Key::special(71)},      {TerminalKey::End, Key::special(79)},
      {TerminalKey::PageUp, Key::special(73)},    {TerminalKey::PageDown, Key::special(81)},
      {TerminalKey::Insert, Key::special(82)},    {TerminalKey::Delete, Key::special(83)},
      {TerminalKey::CtrlLeft, Key::special(115)}, {TerminalKey::CtrlRight, Key::special(116)},
      {TerminalKey::CtrlEnd, Key::special(117)},  {TerminalKey::CtrlHome, Key::special(119)},
      {TerminalKey::F1, Key::special(59)},        {TerminalKey::F2, Key::special(60)},
      {TerminalKey::F10, Key::special(68)},       {TerminalKey::F11, Key::special(133)},
      {TerminalKey::F12, Key::special(134)},      {TerminalKey::BackTab, Key::special(15)},
      {TerminalKey::Other, Key::special(0)},
  };
  for (const auto& c : Cases) {
    Key pc = pcKeyOf(c.key);
    EXPECT_EQ(pc, c.pc) << "terminal key " << static_cast<int>(c.key) << " gave "
                        << (pc.extended ? "0+" : "") << int(pc.code);
  }
}

// Code points are mapped, not cut to a byte: U+00E9 must give 0x82, where its low byte would be
// 0xe9. Cutting U+2603 the same way would give 3, which is Ctrl-C, so an unmapped character has to
// become special(0) instead.
TEST(CursesKeys, CharactersBecomeCodePageBytes) {
  const struct {
    char32_t codePoint;
    Key pc;
  } Cases[] = {
      {U'a', Key::character('a')},
      {U'\x1b', Key::character(27)},  // Esc
      {U'\x03', Key::character(3)},   // Ctrl-C as a byte (raw mode)
      {U'\x7f', Key::character(8)},   // DEL from the Backspace key
      {U'\b', Key::character(8)},
      {U'\r', Key::character(13)},
      {U'\n', Key::character(10)},  // Ctrl-J stays Ctrl-J
      {U'\t', Key::character(9)},
      {U'\u00e9', Key::character(0x82)},  // é
      {U'\u2591', Key::character(0xb0)},  // ░
      {U'\u00a0', Key::character(0xff)},
      {U'\u2603', Key::special(0)},  // no such character in the code page
      {U'\u263a', Key::special(0)},  // a glyph of a control code is no typed character
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(pcKeyOfCharacter(c.codePoint), c.pc) << "U+" << std::hex << int(c.codePoint);
  }
}

}  // namespace
}  // namespace morvel
