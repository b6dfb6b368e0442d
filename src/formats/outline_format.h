// The formats an outline is read in and written in.
#pragma once

#include <optional>
#include <string_view>

namespace morvel {

/// An outline's format: the .TLO, or the text of another program.
enum class OutlineFormat { Tlo, Text, Markdown, Org, Opml };

/// The format `name` names on the command line ("tlo", "text", "markdown", "org", "opml"), or
/// nothing.
std::optional<OutlineFormat> outlineFormatNamed(std::string_view name);

/// The format a file name's extension chooses, in any case of its letters: .md and .markdown,
/// .org, .opml; any other name is a .TLO.
OutlineFormat outlineFormatOfName(std::string_view name);

/// The name of `format`, as outlineFormatNamed takes it.
std::string_view outlineFormatName(OutlineFormat format);

}  // namespace morvel
