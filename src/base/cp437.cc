/*
 * Translates between code page 437 bytes and Unicode in both directions from a single table of 256
 * UTF-8 glyphs. Going out, a byte indexes the table, and runs of printable ASCII are copied whole
 * because those bytes are their own glyphs. Coming back, a code point is looked up by binary
 * search in a sorted table derived from the same glyphs, so an edit to a glyph changes both
 * directions. The functions for typed text and UTF-8 names build on that lookup and narrow its
 * answer to bytes from 128 up.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_search.h"
#include "base/utf8.h"

namespace morvel {

namespace {

// One UTF-8 glyph per byte.
constexpr std::string_view Glyphs[256] = {
    " ", "☺", "☻",  "♥",      "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",  "◄",
    "↕", "‼", "¶",  "§",      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",
    "$", "%", "&",  "'",      "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5",
    "6", "7", "8",  "9",      ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F",  "G",
    "H", "I", "J",  "K",      "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",  "Y",
    "Z", "[", "\\", "]",      "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",  "k",
    "l", "m", "n",  "o",      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}",
    "~", "⌂", "Ç",  "ü",      "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä",  "Å",
    "É", "æ", "Æ",  "ô",      "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á",  "í",
    "ó", "ú", "ñ",  "Ñ",      "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓",  "│",
    "┤", "╡", "╢",  "╖",      "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─",  "┼",
    "╞", "╟", "╚",  "╔",      "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓",  "╫",
    "╪", "┘", "┌",  "█",      "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ",
    "Ω", "δ", "∞",  "φ",      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·",  "√",
    "ⁿ", "²", "■",  "\u00a0",
};

constexpr bool glyphsFit() {
  for (std::string_view glyph : Glyphs) {
    // A list with fewer than 256 glyphs would leave empty views at its end, so the empty test
    // catches a short table too.
    if (glyph.empty() || glyph.size() > MaxGlyphBytes) return false;
  }
  return true;
}
static_assert(glyphsFit(), "putCp437Glyph writes 1 to MaxGlyphBytes bytes");

// The code points of the bytes 127 to 255, sorted, for looking a character up.
struct CodePointByte {
  char32_t codePoint;
  uint8_t byte;
};
using ReverseTable = std::array<CodePointByte, 129>;

// Built on the first call and only read afterwards. The pictures of 1 to 31 are left out, so
// looking up ☺ finds nothing.
const ReverseTable& reverseTable() {
  static const ReverseTable table = [] {
    ReverseTable t{};
    for (int byte = 127; byte < 256; ++byte) {
      t[byte - 127] = {cp437CodePoint(static_cast<uint8_t>(byte)), static_cast<uint8_t>(byte)};
    }
    // Byte order is not code point order: 127 is U+2302 but 130 is U+00E9. The binary search in
    // cp437FromCodePoint needs this sort.
    std::sort(t.begin(), t.end(), [](const CodePointByte& a, const CodePointByte& b) {
      return a.codePoint < b.codePoint;
    });
    return t;
  }();
  return table;
}

// The number of bytes the shortest UTF-8 form of `codePoint` takes.
size_t utf8Length(char32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

}  // namespace

std::string_view cp437Glyph(uint8_t byte) { return Glyphs[byte]; }

char32_t cp437CodePoint(uint8_t byte) {
  return byte == 0 ? U' ' : decodeUtf8(Glyphs[byte]).codePoint;
}

void appendCp437Glyphs(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const size_t text = findNonAscii(bytes.data(), bytes.size());  // its own glyphs
    out.append(bytes.data(), text);
    // Without a hit the index equals the size, and reading a byte there would run past the end.
    if (text == bytes.size()) return;
    out.append(Glyphs[static_cast<uint8_t>(bytes[text])]);
    bytes.remove_prefix(text + 1);
  }
}

char* putCp437Glyph(uint8_t byte, char* out) {
  const std::string_view glyph = Glyphs[byte];
  // Every glyph is 1 to 3 bytes long.
  out[0] = glyph[0];
  if (glyph.size() > 1) out[1] = glyph[1];
  if (glyph.size() > 2) out[2] = glyph[2];
  return out + glyph.size();
}

char* putCp437Glyphs(std::string_view bytes, char* out) {
  while (!bytes.empty()) {
    const size_t text = findNonAscii(bytes.data(), bytes.size());  // its own glyphs
    std::memcpy(out, bytes.data(), text);
    out += text;
    if (text == bytes.size()) break;
    out = putCp437Glyph(static_cast<uint8_t>(bytes[text]), out);
    bytes.remove_prefix(text + 1);
  }
  return out;
}

void appendCp437AsUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    // The limit is 128, not the printable range, so 13 stays a carriage return instead of turning
    // into ♪.
    if (byte < 128) {
      out.push_back(c);
    } else {
      out.append(Glyphs[byte]);
    }
  }
}

int cp437FromCodePoint(char32_t codePoint) {
  // Bytes 0 and 32 share the blank glyph; answering here makes a blank 32. U+007F falls through
  // and gives -1, while ⌂ gives 127.
  if (codePoint >= 32 && codePoint < 127) return static_cast<int>(codePoint);
  const ReverseTable& table = reverseTable();
  auto found = std::lower_bound(
      table.begin(), table.end(), codePoint,
      [](const CodePointByte& entry, char32_t wanted) { return entry.codePoint < wanted; });
  // The search returns the first entry not below the wanted code point, which may be a different
  // character or the end.
  return found != table.end() && found->codePoint == codePoint ? found->byte : -1;
}

std::string cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Sequence sequence = decodeUtf8(utf8.substr(i));
    if (sequence.valid && sequence.length == 1) {
      out.push_back(utf8[i]);
    } else {
      const int byte = sequence.valid ? cp437FromCodePoint(sequence.codePoint) : -1;
      // Testing for 128 rather than 0 also turns ⌂ (127) and overlong ASCII into "?".
      out.push_back(byte >= 128 ? static_cast<char>(byte) : '?');
    }
    i += sequence.length;
  }
  return out;
}

int cp437TypedByte(char32_t codePoint) {
  // Control codes and 127 must be answered here, since cp437FromCodePoint gives -1 for them.
  if (codePoint < 128) return static_cast<int>(codePoint);
  const int byte = cp437FromCodePoint(codePoint);
  return byte >= 128 ? byte : -1;
}

int cp437TypedByteAt(std::string_view utf8, size_t& length) {
  const Utf8Sequence sequence = decodeUtf8(utf8);
  // Set before the validity test, so a caller can step over a sequence that gives -1.
  length = sequence.length;
  // An overlong form is no valid UTF-8, whatever it would decode to.
  if (!sequence.valid || sequence.length != utf8Length(sequence.codePoint)) return -1;
  return cp437TypedByte(sequence.codePoint);
}

std::optional<std::string> cp437FromTypedUtf8(std::string_view utf8, size_t limit) {
  std::string out;
  // A limit of 0 gives an empty string, not a failure, even when the text is malformed.
  for (size_t i = 0; i < utf8.size() && out.size() < limit;) {
    size_t length = 0;
    const int byte = cp437TypedByteAt(utf8.substr(i), length);
    // One bad character discards everything gathered so far, where cp437FromUtf8 would put a "?"
    // and go on.
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    i += length;
  }
  return out;
}

}  // namespace morvel
