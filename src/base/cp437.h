// Code page 437 bytes as Unicode text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

/// The UTF-8 glyph of a byte as the PC screen draws it: 1-31 and 127 as their pictures (☺ ♥ ...),
/// 32-126 as ASCII, 128-255 as the code page's letters and box drawings, 0 as a blank.
std::string_view cp437Glyph(uint8_t byte);

/// The Unicode code point of `cp437Glyph(byte)`.
char32_t cp437CodePoint(uint8_t byte);

/// Text for a Unicode printer: bytes 128-255 become UTF-8, every byte below 128 (line ends and
/// form feeds among them) stays as it is. Appends to `out`.
void appendCp437AsUtf8(std::string_view bytes, std::string& out);

/// The code page 437 byte of a code point, or -1 when the code page has none (the reverse of
/// `cp437CodePoint` for 32-255).
int cp437FromCodePoint(char32_t codePoint);

/// UTF-8 text (a host file name) as code page 437 bytes: ASCII stays, the UTF-8 of a code page
/// 437 character above 127 becomes that byte. Any other valid sequence (a character the code
/// page lacks, an overlong form of ASCII) becomes one "?", and so does each byte that starts no
/// valid sequence.
std::string cp437FromUtf8(std::string_view utf8);

}  // namespace morvel
