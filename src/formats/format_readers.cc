/*
 * Picks the reader class for an outline format and hands back a function that builds that reader
 * from an input file.
 */
#include "formats/format_readers.h"

#include "formats/markdown_reader.h"
#include "formats/opml_reader.h"
#include "formats/org_reader.h"
#include "formats/text_reader.h"

namespace morvel {

namespace {

template <typename Reader>
HeadingSourceMaker makerOf(ReadNotes& notes) {
  // Captures the notes by reference, so counts land in the caller's object, which must still exist
  // when the maker is called.
  return [&notes](std::unique_ptr<InputFile> file) -> std::unique_ptr<HeadingSource> {
    return std::make_unique<Reader>(std::move(file), notes);
  };
}

}  // namespace

HeadingSourceMaker headingSourceMaker(OutlineFormat format, ReadNotes& notes) {
  switch (format) {
    case OutlineFormat::Text:
      return makerOf<TextReader>(notes);
    case OutlineFormat::Markdown:
      return makerOf<MarkdownReader>(notes);
    case OutlineFormat::Org:
      return makerOf<OrgReader>(notes);
    case OutlineFormat::Opml:
      return makerOf<OpmlReader>(notes);
    case OutlineFormat::Tlo:
      break;
  }
  return nullptr;
}

}  // namespace morvel
