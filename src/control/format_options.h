// The command line's options that name an outline format: the one list that the argv scan, the
// help text and the tests read.
#pragma once

#include <array>
#include <string_view>

namespace morvel {

/// One option that takes a format's name.
struct FormatOption {
  std::string_view option;  // the long option
  char shortOption;
  std::string_view argument;  // the value in the help text
  std::string_view help;      // what the option does, in the help text
  std::string_view formats;   // the names it takes, in the help text and its messages
};

/// The row of --from in FormatOptions, and of --to.
inline constexpr size_t FromOption = 0;
inline constexpr size_t ToOption = 1;

inline constexpr std::array<FormatOption, 2> FormatOptions{{
    {"from", 'f', "FORMAT",
     "read OUTLINE as FORMAT, not by its extension:", "text, markdown, org, opml"},
    {"to", 't', "FORMAT",
     "write its headings as FORMAT (to -o -), not printed:", "tlo, text, markdown, org, opml"},
}};

}  // namespace morvel
