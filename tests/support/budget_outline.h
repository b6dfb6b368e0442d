// The small outline the job tests print, and what a disk print target holds after a text.
#pragma once

#include <string>
#include <string_view>

namespace morvel::testing {

/// Two level-1 headings, the first with two level-2 headings.
constexpr std::string_view Budget =
    ".00001 1  Budget\r\n"
    ".00002 2  Salaries\r\n"
    ".00003 2  Rent\r\n"
    ".00004 1  Plans\r\n";

/// What a disk print target holds after `text`: the end mark 26 and zero filler to whole records.
inline std::string diskImage(std::string_view text) {
  std::string image(text);
  image += '\x1a';
  image.resize((image.size() + 127) / 128 * 128, '\0');
  return image;
}

}  // namespace morvel::testing
