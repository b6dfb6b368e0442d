#include "formats/markdown_reader.h"

#include <cmark.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <future>
#include <system_error>
#include <thread>

#include "base/error_condition.h"
#include "base/interfaces/termination.h"
#include "base/interfaces/thread_starter.h"
#include "formats/heading_text.h"
#include "formats/utf8_check.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "MarkdownReader.read";
constexpr const char* NextOperation = "MarkdownReader.nextHeading";
constexpr size_t BlockBytes = 64 * 1024;
// How often a termination signal is looked for while cmark finishes a long document.
constexpr std::chrono::milliseconds SignalPoll{20};

// cmark gives up (aborts) when memory cannot be had: its allocations jump back to the guarded
// call of this thread instead, which then reports the condition. The parser is given up with
// what it holds (the job ends on the condition).
thread_local std::jmp_buf* outOfMemory = nullptr;

[[noreturn]] void noMemory() {
  if (outOfMemory == nullptr) std::abort();  // never: every call into cmark is guarded
  std::longjmp(*outOfMemory, 1);
}

void* guardedCalloc(size_t count, size_t size) {
  void* memory = std::calloc(count, size);
  if (memory == nullptr && count != 0 && size != 0) noMemory();
  return memory;
}

void* guardedRealloc(void* old, size_t size) {
  void* memory = std::realloc(old, size);
  if (memory == nullptr && size != 0) noMemory();
  return memory;
}

cmark_mem guardedMemory = {guardedCalloc, guardedRealloc, std::free};

// Runs `step(context)`, which calls into cmark: false when memory ran out in it. Only cmark's
// frames and the trivial ones of the steps lie between the jump and this.
bool runGuarded(void (*step)(void*), void* context) {
  std::jmp_buf here;
  std::jmp_buf* const outer = outOfMemory;
  if (setjmp(here) != 0) {
    outOfMemory = outer;
    return false;
  }
  outOfMemory = &here;
  try {
    step(context);
  } catch (...) {
    outOfMemory = outer;
    throw;
  }
  outOfMemory = outer;
  return true;
}

struct Feed {
  cmark_parser* parser;
  const char* data;
  size_t size;
};

void feed(void* context) {
  auto* f = static_cast<Feed*>(context);
  cmark_parser_feed(f->parser, f->data, f->size);
}

struct NewParser {
  cmark_parser* parser = nullptr;
};

void newParser(void* context) {
  static_cast<NewParser*>(context)->parser =
      cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, &guardedMemory);
}

struct Finish {
  cmark_parser* parser;
  cmark_node* document = nullptr;
};

void finish(void* context) {
  auto* f = static_cast<Finish*>(context);
  f->document = cmark_parser_finish(f->parser);
}

// The parse of a whole document, finished on a thread of its own while this one looks for a
// termination signal: a long document takes cmark a while, and a signal must not wait for it.
// A job that ends on a signal leaves the thread behind with the parser (the run is ending).
struct Finishing {
  Finish finish;
  bool done = false;
  std::promise<void> finished;
};

cmark_node* finishWatched(cmark_parser* parser) {
  auto job = std::make_shared<Finishing>();
  job->finish.parser = parser;
  std::future<void> finished = job->finished.get_future();
  std::thread thread;
  try {
    thread = signalFreeThreads().start([job] {
      job->done = runGuarded(finish, &job->finish);
      job->finished.set_value();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the document is finished here, as it would be without one.
    if (!runGuarded(finish, &job->finish)) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
    return job->finish.document;
  }
  while (finished.wait_for(SignalPoll) != std::future_status::ready) {
    try {
      hostTermination().check();
    } catch (...) {
      thread.detach();
      throw;
    }
  }
  thread.join();
  if (!job->done) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
  return job->finish.document;
}

struct InlineText {
  cmark_node* block;
  std::string* out;
};

// The text of a heading's or a paragraph's inlines as a reader sees it: literal text and code,
// a line break as a blank, the text of emphasis, links and images; inline HTML is not seen.
void appendInlineText(void* context) {
  auto* text = static_cast<InlineText*>(context);
  cmark_iter* iter = cmark_iter_new(text->block);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        *text->out += cmark_node_get_literal(node);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        *text->out += ' ';
        break;
      default:
        break;
    }
  }
  cmark_iter_free(iter);
}

}  // namespace

MarkdownReader::MarkdownReader(std::unique_ptr<InputFile> file, ReadNotes& notes) : notes_(notes) {
  // Given up (not freed) when memory runs out in it: what cmark holds then is not whole.
  NewParser made;
  if (!runGuarded(newParser, &made)) throw ErrorCondition(cond::OutOfMemory, ReadOperation);
  cmark_parser* parser = made.parser;
  Utf8Check check;
  std::string block(BlockBytes, '\0');
  bool finishing = false;  // from then on the parser is the finishing thread's, or given up
  try {
    for (;;) {
      const size_t got = file->read(block.data(), block.size());
      if (got == 0) break;
      if (!check.feed(block.data(), got)) {
        throw ErrorCondition(cond::DiskMediaError, ReadOperation, check.line(), "not UTF-8");
      }
      Feed step{parser, block.data(), got};
      if (!runGuarded(feed, &step)) {
        parser = nullptr;
        throw ErrorCondition(cond::OutOfMemory, ReadOperation);
      }
    }
    if (!check.complete()) {
      throw ErrorCondition(cond::DiskMediaError, ReadOperation, check.line(), "not UTF-8");
    }
    finishing = true;
    document_ = finishWatched(parser);
  } catch (...) {
    // cmark frees its document only once it is finished (a parser freed before keeps it), and
    // a run that a signal ends has no time for either.
    if (parser != nullptr && !finishing && hostTermination().pending() == 0) {
      Finish step{parser};
      if (runGuarded(finish, &step)) {
        if (step.document != nullptr) cmark_node_free(step.document);
        cmark_parser_free(parser);
      }
    }
    throw;
  }
  cmark_parser_free(parser);
  next_ = cmark_node_first_child(document_);
}

MarkdownReader::~MarkdownReader() {
  // Freeing a long document's tree takes a while, which a run that a signal ends has not got:
  // its memory goes with the process.
  if (document_ != nullptr && hostTermination().pending() == 0) cmark_node_free(document_);
}

void MarkdownReader::pushListsOf(cmark_node* item, int level) {
  const size_t below = items_.size();
  for (cmark_node* block = cmark_node_first_child(item); block != nullptr;
       block = cmark_node_next(block)) {
    if (cmark_node_get_type(block) == CMARK_NODE_LIST) {
      items_.push_back({cmark_node_first_child(block), level});
    }
  }
  // The first list on top, so that it is visited first.
  std::reverse(items_.begin() + static_cast<std::ptrdiff_t>(below), items_.end());
}

void MarkdownReader::take(cmark_node* block, int level, HeadingRecord& heading) {
  text_.clear();
  InlineText step{block, &text_};
  if (!runGuarded(appendInlineText, &step)) throw ErrorCondition(cond::OutOfMemory, NextOperation);
  heading.level = static_cast<int16_t>(level);
  heading.text.clear();
  appendHeadingText(text_, heading.text, notes_);
  limitHeadingText(heading.text, notes_);
}

bool MarkdownReader::nextHeading(HeadingRecord& heading) {
  for (;;) {
    if (!items_.empty()) {
      Items& items = items_.back();
      cmark_node* item = items.item;
      if (item == nullptr) {
        items_.pop_back();
        continue;
      }
      const int level = items.level;
      items.item = cmark_node_next(item);
      if (level > MaxFormatLevel) {
        throw ErrorCondition(cond::IllegalFunctionCall, NextOperation,
                             cmark_node_get_start_line(item), "a level past 99");
      }
      pushListsOf(item, level + 1);
      cmark_node* first = cmark_node_first_child(item);
      const cmark_node_type type = first != nullptr ? cmark_node_get_type(first) : CMARK_NODE_NONE;
      if (type == CMARK_NODE_LIST) continue;  // a level with no heading of its own
      if (type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) {
        take(first, level, heading);
      } else {
        // An empty item, or one that opens with a block that has no inline text.
        heading.level = static_cast<int16_t>(level);
        heading.text.clear();
      }
      return true;
    }
    if (next_ == nullptr) return false;
    cmark_node* block = next_;
    next_ = cmark_node_next(block);
    switch (cmark_node_get_type(block)) {
      case CMARK_NODE_HEADING:
        base_ = cmark_node_get_heading_level(block);
        take(block, base_, heading);
        return true;
      case CMARK_NODE_PARAGRAPH:
        take(block, 0, heading);
        return true;
      case CMARK_NODE_LIST:
        items_.push_back({cmark_node_first_child(block), base_ + 1});
        break;
      default:
        break;  // code, quotes, HTML and rules hold no heading
    }
  }
}

}  // namespace morvel
