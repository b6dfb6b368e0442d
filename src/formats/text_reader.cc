/*
 * Pulls one UTF-8 line per call, converts it in a buffer reused between calls, then parses it as a
 * heading. The notes are held by reference and must outlive the reader.
 */
#include "formats/text_reader.h"

#include "formats/heading_text.h"
#include "outline/heading_line.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "TextReader.nextHeading";

}  // namespace

TextReader::TextReader(std::unique_ptr<InputFile> file, ReadNotes& notes)
    : lines_(std::move(file), ReadOperation), notes_(notes) {}

bool TextReader::nextHeading(HeadingRecord& heading) {
  std::string_view line;
  if (ended_ || !lines_.next(line)) return false;
  line_.clear();
  appendHeadingText(line, line_, notes_);
  if (!readHeadingLine(line_, heading, ReadOperation)) {
    // Latched, so later calls return false without reading what follows.
    ended_ = true;
    return false;
  }
  limitHeadingText(heading.text, notes_);
  return true;
}

}  // namespace morvel
