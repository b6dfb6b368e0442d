// Outlines in OPML 1 and 2, read through expat as a stream.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "base/error_condition.h"
#include "formats/read_notes.h"
#include "outline/heading_source.h"

struct XML_ParserStruct;

namespace morvel {

/// The headings of an OPML file: the head's `title`, when there is one, as a level-0 heading;
/// then each `<outline>` at its depth (one in the body is level 1), its text the `text`
/// attribute, else its `title` (an outline with neither is no heading, only a level for the ones
/// inside it; one marked `_level="0"` is a level-0 heading). The file is parsed in blocks as the
/// headings are asked for, so memory stays flat. A document type that declares an entity is
/// refused, and so is one kept outside the file (whose entities the text may need) and a
/// reference to an entity nothing declares: nothing outside the file is ever read, and no
/// declared entity is expanded.
class OpmlReader final : public HeadingSource {
 public:
  OpmlReader(std::unique_ptr<InputFile> file, ReadNotes& notes);
  OpmlReader(const OpmlReader&) = delete;
  OpmlReader& operator=(const OpmlReader&) = delete;
  ~OpmlReader() override;

  /// Raises DiskMediaError, naming the line and what is wrong there, for a file that is not
  /// well formed XML (one not in UTF-8 or the encoding it declares among them) or that is
  /// refused as above; IllegalFunctionCall, naming the line, for an outline deeper than level
  /// 99; and what reading the file raises.
  bool nextHeading(HeadingRecord& heading) override;

 private:
  static void startElement(void* self, const char* name, const char** attributes);
  static void endElement(void* self, const char* name);
  static void characters(void* self, const char* text, int length);
  static void entityDeclaration(void* self, const char* name, int parameter, const char* value,
                                int length, const char* base, const char* system,
                                const char* publicId, const char* notation);
  static void skippedEntity(void* self, const char* name, int parameter);
  static int notStandalone(void* self);
  /// Stops the parser at a fault of the file's text, raised once it has returned.
  void refuse(int16_t code, const char* detail);
  /// Queues a heading of `level` and the UTF-8 text `text`.
  void add(int level, std::string_view text);

  std::unique_ptr<InputFile> file_;
  ReadNotes& notes_;
  XML_ParserStruct* parser_ = nullptr;
  std::deque<HeadingRecord> ready_;
  bool ended_ = false;
  int elements_ = 0;       // the elements open
  int outlines_ = 0;       // the outline elements open
  int headAt_ = 0;         // elements_ inside the open head, or 0
  bool inTitle_ = false;   // in the head's title
  std::string title_;      // its text so far (UTF-8)
  int16_t faultCode_ = 0;  // a fault found by a handler
  const char* faultDetail_ = nullptr;
  int64_t faultLine_ = 0;
  std::optional<ErrorCondition> fault_;  // raised once the headings before it are taken
};

}  // namespace morvel
