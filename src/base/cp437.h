// Code page 437 bytes as Unicode text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvel {

/// The UTF-8 glyph of a byte as the PC screen draws it: 1-31 and 127 as their pictures (☺ ♥ ...),
/// 32-126 as ASCII, 128-255 as the code page's letters and box drawings, 0 as a blank.
std::string_view cp437Glyph(uint8_t byte);

/// Appends `cp437Glyph` of every byte of `bytes` to `out`; runs of ASCII text go in one piece.
void appendCp437Glyphs(std::string_view bytes, std::string& out);

/// The most bytes one glyph takes in UTF-8.
constexpr size_t MaxGlyphBytes = 3;

/// Writes `cp437Glyph` of every byte of `bytes` at `out`, which has room for MaxGlyphBytes per
/// byte; returns the end of what it wrote.
char* putCp437Glyphs(std::string_view bytes, char* out);

/// Writes `cp437Glyph(byte)` at `out` (room for MaxGlyphBytes); returns the end.
char* putCp437Glyph(uint8_t byte, char* out);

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

/// The byte that typing the character `codePoint` gives, as a keyboard of the PC gives it: an
/// ASCII code (below 128) stands for itself, a character above 127 gives its code page 437 byte
/// of 128 to 255. -1 for any other character: one the code page lacks, and the pictures of the
/// control codes and of 127 (☺, ⌂ ...), which the screen draws but no key types.
int cp437TypedByte(char32_t codePoint);

/// The character at the start of `utf8` (not empty) as typing it gives it: its byte by
/// `cp437TypedByte`, with the number of bytes it takes in `length`. -1 when the character gives
/// no byte, and when the sequence is not valid UTF-8 (cut short, overlong, or a byte that
/// starts none, which takes one byte).
int cp437TypedByteAt(std::string_view utf8, size_t& length);

/// Text typed as UTF-8, as the code page 437 bytes its characters give (`cp437TypedByte`), up to
/// `limit` of them; what follows the `limit`th character is not looked at. Nothing when a
/// sequence among them is not valid UTF-8 or a character gives no byte.
std::optional<std::string> cp437FromTypedUtf8(std::string_view utf8, size_t limit);

}  // namespace morvel
