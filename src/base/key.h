// A key as the PC keyboard reports it.
#pragma once

#include <cstdint>

namespace morvel {

/// Either a character (`extended` false, `code` the byte it types: Enter 13, Backspace 8,
/// Tab 9, Esc 27, Ctrl-C 3, Ctrl-A 1 ...) or a key without a character (`extended` true,
/// `code` the PC extended code, see `ExtendedKey`).
struct Key {
  bool extended = false;
  uint8_t code = 0;

  static constexpr Key character(uint8_t c) { return Key{false, c}; }
  static constexpr Key special(uint8_t c) { return Key{true, c}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

/// PC extended codes of the keys the program tells apart.
namespace ExtendedKey {
inline constexpr uint8_t F1 = 59;  // F2..F10 are 60..68
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PageUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PageDown = 81;
inline constexpr uint8_t Insert = 82;
inline constexpr uint8_t Delete = 83;
inline constexpr uint8_t CtrlLeft = 115;
inline constexpr uint8_t CtrlRight = 116;
inline constexpr uint8_t CtrlEnd = 117;
inline constexpr uint8_t CtrlHome = 119;
inline constexpr uint8_t F11 = 133;
inline constexpr uint8_t F12 = 134;
}  // namespace ExtendedKey

}  // namespace morvel
