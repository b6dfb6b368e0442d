/*
 * Turns XML into a queue of headings at the caller's pace: a call that finds `ready_` empty feeds
 * expat one block after another until the handlers have queued something. The handlers share two
 * depth counts, one of all open elements, to find the head's title, and one of open outlines, to
 * give levels. A fault met while parsing is stored instead of being thrown through expat, and
 * surfaces after the headings queued before it have been taken.
 */
#include "formats/opml_reader.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

#include "base/error_condition.h"
#include "formats/heading_text.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "OpmlReader.read";
constexpr size_t BlockBytes = 64 * 1024;
// A title longer than this is cut anyway: more of it is not kept.
constexpr size_t TitleBytesKept = 4 * MaxHeadingTextBytes + 4;

OpmlReader& readerOf(void* self) { return *static_cast<OpmlReader*>(self); }

const char* attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; *a != nullptr; a += 2) {
    if (std::strcmp(a[0], name) == 0) return a[1];
  }
  return nullptr;
}

}  // namespace

OpmlReader::OpmlReader(std::unique_ptr<InputFile> file, ReadNotes& notes)
    : file_(std::move(file)), notes_(notes) {
  parser_ = XML_ParserCreate(nullptr);
  if (parser_ == nullptr) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
  // Expat hands this address to the static handlers, so the reader must stay where it is while the
  // parser lives.
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, startElement, endElement);
  XML_SetCharacterDataHandler(parser_, characters);
  XML_SetEntityDeclHandler(parser_, entityDeclaration);
  XML_SetSkippedEntityHandler(parser_, skippedEntity);
  // A document type outside the file may declare entities its text needs (in an attribute, where
  // expat would leave them out without a word): such a file is refused at its doctype.
  XML_SetNotStandaloneHandler(parser_, notStandalone);
  // No external entity is ever loaded: no handler for them, no parameter entities.
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

OpmlReader::~OpmlReader() { XML_ParserFree(parser_); }

void OpmlReader::refuse(int16_t code, const char* detail) {
  // The first fault wins: expat may still call some handlers after XML_StopParser, and those must
  // not replace the line and detail. `detail` is kept as a pointer, so it has to outlive the
  // reader, as string literals do.
  if (faultCode_ != 0) return;
  faultCode_ = code;
  faultDetail_ = detail;
  faultLine_ = static_cast<int64_t>(XML_GetCurrentLineNumber(parser_));
  XML_StopParser(parser_, XML_FALSE);
}

void OpmlReader::add(int level, std::string_view text) {
  HeadingRecord heading;
  heading.level = static_cast<int16_t>(level);
  appendHeadingText(text, heading.text, notes_);
  limitHeadingText(heading.text, notes_);
  ready_.push_back(std::move(heading));
}

void OpmlReader::startElement(void* self, const char* name, const char** attributes) {
  OpmlReader& reader = readerOf(self);
  ++reader.elements_;
  if (std::strcmp(name, "outline") == 0) {
    // Outlines without text count too, so `<outline><outline text="x"/></outline>` gives x level
    // 2.
    const int level = ++reader.outlines_;
    const char* text = attribute(attributes, "text");
    if (text == nullptr) text = attribute(attributes, "title");
    if (text == nullptr) return;  // a level with no heading of its own
    const char* marked = attribute(attributes, "_level");
    const bool levelZero = marked != nullptr && std::strcmp(marked, "0") == 0;
    if (!levelZero && level > MaxFormatLevel) {
      reader.refuse(cond::IllegalFunctionCall, "a level past 99");
      return;
    }
    reader.add(levelZero ? 0 : level, text);
    return;
  }
  if (reader.outlines_ > 0) return;
  if (reader.headAt_ == 0 && reader.elements_ == 2 && std::strcmp(name, "head") == 0) {
    reader.headAt_ = reader.elements_;
  } else if (reader.headAt_ != 0 && reader.elements_ == reader.headAt_ + 1 &&
             std::strcmp(name, "title") == 0) {
    reader.inTitle_ = true;
    reader.title_.clear();
  }
}

void OpmlReader::endElement(void* self, const char* name) {
  OpmlReader& reader = readerOf(self);
  if (std::strcmp(name, "outline") == 0) {
    --reader.outlines_;
  } else if (reader.inTitle_ && reader.elements_ == reader.headAt_ + 1) {
    reader.inTitle_ = false;
    if (reader.title_.size() > TitleBytesKept) ++reader.notes_.cut;
    reader.add(0, reader.title_);
  } else if (reader.elements_ == reader.headAt_) {
    // At -1 the test for a new head (`headAt_ == 0`) fails, and so does the one for a title, as
    // `headAt_ + 1` is 0 and an open element counts at least 1.
    reader.headAt_ = -1;  // one head only
  }
  // Lowered last, as the tests above need the closing element still counted: the head is at 2, its
  // title at 3.
  --reader.elements_;
}

void OpmlReader::characters(void* self, const char* text, int length) {
  OpmlReader& reader = readerOf(self);
  if (!reader.inTitle_ || reader.elements_ != reader.headAt_ + 1) return;
  // Expat may deliver one title in several pieces. At most one byte past TitleBytesKept is stored,
  // and that extra byte tells endElement that the title was longer; from then on `room` is 0.
  const size_t room = TitleBytesKept + 1 - std::min(reader.title_.size(), TitleBytesKept + 1);
  reader.title_.append(text, std::min(static_cast<size_t>(length), room));
}

void OpmlReader::entityDeclaration(void* self, const char*, int, const char*, int, const char*,
                                   const char*, const char*, const char*) {
  readerOf(self).refuse(cond::DiskMediaError, "declares an entity, which is never expanded");
}

int OpmlReader::notStandalone(void* self) {
  readerOf(self).refuse(cond::DiskMediaError,
                        "names a document type outside the file, which is never read");
  return XML_STATUS_ERROR;
}

void OpmlReader::skippedEntity(void* self, const char*, int) {
  readerOf(self).refuse(cond::DiskMediaError, "refers to an entity it does not declare");
}

bool OpmlReader::nextHeading(HeadingRecord& heading) {
  while (ready_.empty()) {
    // The headings before a fault are handed out first.
    if (fault_) throw *fault_;
    if (ended_) return false;
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(BlockBytes));
    if (buffer == nullptr) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
    const size_t got = file_->read(static_cast<char*>(buffer), BlockBytes);
    // An empty read is the end of the file. Expat still needs that last call, marked final, to
    // report a document that breaks off inside an element.
    ended_ = got == 0;
    if (XML_ParseBuffer(parser_, static_cast<int>(got), ended_ ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      // The loop tests `fault_` before `ended_`, so the fault is thrown, and again on each later
      // call, instead of passing for a normal end.
      ended_ = true;
      const XML_Error error = XML_GetErrorCode(parser_);
      // After a refusal expat's own error would not give the reason, so the handler's code, line
      // and detail come first.
      if (faultCode_ != 0) {
        fault_.emplace(faultCode_, ReadOperation, faultLine_, faultDetail_);
      } else if (error == XML_ERROR_NO_MEMORY) {
        fault_.emplace(cond::OutOfMemory, ReadOperation);
      } else {
        fault_.emplace(cond::DiskMediaError, ReadOperation,
                       static_cast<int64_t>(XML_GetCurrentLineNumber(parser_)),
                       XML_ErrorString(error));
      }
    }
  }
  // Into the storage `heading` has: the layout may read past a text within it.
  heading.level = ready_.front().level;
  heading.text.assign(ready_.front().text);
  ready_.pop_front();
  return true;
}

}  // namespace morvel
