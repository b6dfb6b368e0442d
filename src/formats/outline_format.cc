/*
 * Maps formats to and from their names, and file names to formats, by scanning small constant
 * tables, with the .TLO as the fallback where a result is required.
 */
#include "formats/outline_format.h"

#include "base/ascii.h"

namespace morvel {

namespace {

struct FormatName {
  OutlineFormat format;
  std::string_view name;
};

constexpr FormatName Names[] = {
    {OutlineFormat::Tlo, "tlo"},           {OutlineFormat::Text, "text"},
    {OutlineFormat::Markdown, "markdown"}, {OutlineFormat::Org, "org"},
    {OutlineFormat::Opml, "opml"},
};

struct ExtensionFormat {
  std::string_view extension;
  OutlineFormat format;
};

constexpr ExtensionFormat Extensions[] = {
    {".md", OutlineFormat::Markdown},
    {".markdown", OutlineFormat::Markdown},
    {".org", OutlineFormat::Org},
    {".opml", OutlineFormat::Opml},
};

bool endsWithFolded(std::string_view name, std::string_view ending) {
  // Tested first because the subtraction below is unsigned and would wrap for a name shorter than
  // `ending`.
  if (name.size() < ending.size()) return false;
  return equalsIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

// Letter case counts here, so "Org" gives nothing.
std::optional<OutlineFormat> outlineFormatNamed(std::string_view name) {
  for (const FormatName& row : Names) {
    if (row.name == name) return row.format;
  }
  return std::nullopt;
}

// No extension chooses plain text: `notes.txt` gives Tlo, while `NOTES.MD` gives Markdown.
OutlineFormat outlineFormatOfName(std::string_view name) {
  for (const ExtensionFormat& row : Extensions) {
    if (endsWithFolded(name, row.extension)) return row.format;
  }
  return OutlineFormat::Tlo;
}

std::string_view outlineFormatName(OutlineFormat format) {
  for (const FormatName& row : Names) {
    if (row.format == format) return row.name;
  }
  return "tlo";
}

}  // namespace morvel
