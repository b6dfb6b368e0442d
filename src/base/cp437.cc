#include "base/cp437.h"

#include <array>

#include "base/utf8.h"

namespace morvel {

namespace {

// One UTF-8 glyph per byte.
constexpr std::string_view Glyphs[256] = {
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

}  // namespace

std::string_view cp437Glyph(uint8_t byte) { return Glyphs[byte]; }

char32_t cp437CodePoint(uint8_t byte) {
  return byte == 0 ? U' ' : decodeUtf8(Glyphs[byte]).codePoint;
}

void appendCp437AsUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    if (byte < 128) {
      out.push_back(c);
    } else {
      out.append(Glyphs[byte]);
    }
  }
}

int cp437FromCodePoint(char32_t codePoint) {
  if (codePoint >= 32 && codePoint < 127) return static_cast<int>(codePoint);
  for (int byte = 127; byte < 256; ++byte) {
    if (cp437CodePoint(static_cast<uint8_t>(byte)) == codePoint) return byte;
  }
  return -1;
}

std::string cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Sequence sequence = decodeUtf8(utf8.substr(i));
    if (sequence.valid && sequence.length == 1) {
      out.push_back(utf8[i]);
    } else {
      const int byte = sequence.valid ? cp437FromCodePoint(sequence.codePoint) : -1;
      out.push_back(byte >= 128 ? static_cast<char>(byte) : '?');
    }
    i += sequence.length;
  }
  return out;
}

}  // namespace morvel
