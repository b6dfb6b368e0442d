/*
 * Turns code page 437 bytes into Unicode and back, with one constant table of UTF-8 glyphs behind
 * both directions. Text output copies glyphs from the table; a byte's code point is decoded from
 * its glyph, and the reverse search compares those decoded values. No call changes any state, so
 * their order is free.
 */
#include "host/cp437.h"

#include <array>

namespace morvel {

namespace {

// One UTF-8 glyph per byte.
constexpr std::string_view kGlyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

// Expects exactly one well-formed sequence and takes its length from the view, not from the lead
// byte. For é (C3 A9) the two-byte case gives (3 << 6) | 0x29 = 0xE9.
char32_t decodeUtf8(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 1) return b(0);
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

}  // namespace

std::string_view cp437Glyph(uint8_t byte) { return kGlyphs[byte]; }

char32_t cp437CodePoint(uint8_t byte) { return byte == 0 ? U' ' : decodeUtf8(kGlyphs[byte]); }

// Codes below 128 pass unchanged: a line feed stays one here, where cp437Glyph(10) gives ◙.
void appendCp437AsUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    // Where char is signed, byte 130 would otherwise be negative and pass for ASCII below.
    auto byte = static_cast<uint8_t>(c);
    if (byte < 128) {
      out.push_back(c);
    } else {
      out.append(kGlyphs[byte]);
    }
  }
}

// Bytes 1 to 31 are not searched, so U+263A gives -1, as does a character the page lacks; U+00E9
// gives 130.
int cp437FromCodePoint(char32_t codePoint) {
  if (codePoint >= 32 && codePoint < 127) return static_cast<int>(codePoint);
  for (int byte = 127; byte < 256; ++byte) {
    if (cp437CodePoint(static_cast<uint8_t>(byte)) == codePoint) return byte;
  }
  return -1;
}

}  // namespace morvel
