// ASCII letters without regard to their case; every other byte is compared as it is.
#pragma once

#include <string_view>

namespace morvel {

/// `c` with a lower-case ASCII letter made upper case; any other byte unchanged.
constexpr char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// True when `a` and `b` have the same length and differ at most in the case of ASCII letters.
constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace morvel
