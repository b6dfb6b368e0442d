#include "console/listing_entry.h"

#include "base/cp437.h"

namespace morvel {

namespace {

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
  // Host names are UTF-8 on Linux; the screen shows code page 437 bytes.
  std::string name = cp437FromUtf8(hostName);
  size_t dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return fitted(base, 8) + (extension.empty() ? " " : ".") + fitted(extension, 3);
}

}  // namespace morvel
