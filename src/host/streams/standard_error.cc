/*
 * Turns message text into printable form and writes it to standard error as one line. One pass
 * goes from front to back: ASCII is settled byte by byte, and higher bytes are decoded as UTF-8
 * and checked before they are copied or escaped.
 */
#include "host/streams/standard_error.h"

#include <unistd.h>

#include "base/utf8.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

namespace {

void appendHex(std::string& out, unsigned char byte) {
  constexpr char Hex[] = "0123456789abcdef";
  out += "\\x";
  out += Hex[byte >> 4];
  out += Hex[byte & 15];
}

// The shortest form is the only valid one; surrogates and code points past U+10FFFF are none.
bool isWellFormed(const Utf8Sequence& sequence) {
  if (!sequence.valid) return false;
  const char32_t c = sequence.codePoint;
  // A two-byte form of U+002F has a shortest length of 1, so it is refused.
  const size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return sequence.length == shortest && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

}  // namespace

std::string escapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    // Where char is signed, bytes from 0x80 up would be negative and pass as ASCII without the
    // cast.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte == '\n') {
        out += "\\n";
      } else if (byte == '\r') {
        out += "\\r";
      } else if (byte == '\t') {
        out += "\\t";
      } else if (byte < 32 || byte == 127) {
        appendHex(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    const Utf8Sequence sequence = decodeUtf8(text.substr(at));
    if (!isWellFormed(sequence)) {
      appendHex(out, byte);
      // Stepping a single byte lets a valid character right after a stray byte still be
      // recognised.
      ++at;
      continue;
    }
    const bool c1Control = sequence.codePoint < 0xA0;
    for (size_t i = 0; i < sequence.length; ++i) {
      if (c1Control) {
        appendHex(out, static_cast<unsigned char>(text[at + i]));
      } else {
        out += text[at + i];
      }
    }
    at += sequence.length;
  }
  return out;
}

void writeErrorLine(std::string_view line) {
  // The newline is added after escaping, which would otherwise turn it into a visible "\n".
  const std::string text = escapeForTerminal(line) + "\n";
  writeAll(STDERR_FILENO, text.data(), text.size());  // a line nobody can take is dropped
}

}  // namespace morvel
