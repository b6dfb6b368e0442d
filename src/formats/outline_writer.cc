/*
 * Gathers the bytes that the format writers produce, hands them to the file in large pieces, and
 * picks the writer for a format. Destruction writes nothing, so the output is complete only after
 * `finish`.
 */
#include "formats/outline_writer.h"

#include "base/cp437.h"
#include "formats/heading_line_writer.h"
#include "formats/markdown_writer.h"
#include "formats/opml_writer.h"
#include "formats/org_writer.h"

namespace morvel {

namespace {

constexpr size_t BufferBytes = 64 * 1024;

}  // namespace

void OutlineWriter::put(std::string_view bytes) {
  buffer_.append(bytes);
  // Tested after appending, so `bytes` is never split: 65,000 bytes held and 600 more go out as
  // one write of 65,600.
  if (buffer_.size() >= BufferBytes) {
    file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
}

void OutlineWriter::putGlyphs(std::string_view text) {
  std::string glyphs;
  appendCp437Glyphs(text, glyphs);
  put(glyphs);
}

void OutlineWriter::finish() {
  // Comes first, since closing tags pass through the same buffer.
  writeEnd();
  if (!buffer_.empty()) file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

std::unique_ptr<OutlineWriter> makeOutlineWriter(OutlineFormat format, OutputFile& file,
                                                 ReadNotes& notes) {
  switch (format) {
    case OutlineFormat::Tlo:
      return std::make_unique<HeadingLineWriter>(file, HeadingLineWriter::Form::Tlo, notes);
    case OutlineFormat::Text:
      return std::make_unique<HeadingLineWriter>(file, HeadingLineWriter::Form::Text, notes);
    case OutlineFormat::Markdown:
      return std::make_unique<MarkdownWriter>(file);
    case OutlineFormat::Org:
      return std::make_unique<OrgWriter>(file);
    case OutlineFormat::Opml:
      return std::make_unique<OpmlWriter>(file);
  }
  return nullptr;
}

}  // namespace morvel
