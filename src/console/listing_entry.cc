#include "console/listing_entry.h"

#include "host/cp437.h"

namespace morvel {

namespace {

// Host names are UTF-8 on Linux; the screen shows code page 437 bytes.
std::string toCp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                    : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 1) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    bool valid = length != 0 && i + length <= utf8.size();
    char32_t codePoint = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    int byte = valid ? cp437FromCodePoint(codePoint) : -1;
    out.push_back(byte >= 128 ? static_cast<char>(byte) : '?');
    i += valid ? length : 1;
  }
  return out;
}

std::string fitted(std::string part, size_t width) {
  if (part.size() > width) {
    part.resize(width - 1);
    part.push_back('~');
  }
  part.resize(width, ' ');
  return part;
}

}  // namespace

std::string listingEntry(std::string_view hostName) {
  std::string name = toCp437(hostName);
  size_t dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return fitted(base, 8) + (extension.empty() ? " " : ".") + fitted(extension, 3);
}

}  // namespace morvel
