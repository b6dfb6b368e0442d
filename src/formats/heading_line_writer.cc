#include "formats/heading_line_writer.h"

#include <cstdio>

#include "base/format_facts.h"

namespace morvel {

namespace {

// ".NNNNNLL  ": what a heading line holds before its text.
constexpr size_t PrefixBytes = 10;
// A line of 255 bytes would end at once, its line end read as an empty line that ends the
// outline: the text fills the line up to one byte less.
constexpr size_t TextBytes = MaxLineBytes - 1 - PrefixBytes;
constexpr uint32_t Numbers = 100000;  // five digits

}  // namespace

void HeadingLineWriter::write(int level, std::string_view text) {
  number_ = (number_ + 1) % Numbers;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, ".%05u%2u  ", static_cast<unsigned>(number_),
                static_cast<unsigned>(level) % 100);
  put(std::string_view(prefix, PrefixBytes));
  if (form_ == Form::Text) {
    putGlyphs(text);
    put("\n");
    return;
  }
  if (text.size() > TextBytes) {
    text = text.substr(0, TextBytes);
    ++notes_.cut;
  }
  put(text);
  put("\r\n");
}

}  // namespace morvel
