#include "output/heading_printer.h"

#include <string_view>

#include "outline/heading_parse.h"
#include "outline/layout/direct_layout.h"
#include "outline/layout/heading_layout.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_lines.h"

namespace morvel {

int HeadingPrinter::printSome(int most) {
  const size_t before = printed_;
  const size_t wanted = before + static_cast<size_t>(most);
  OutlineLines* const lines = reader_.linesInPlace();
  while (printed_ < wanted) {
    if (lines != nullptr) {
      // The common headings of the block in one run: the place in the block and the free
      // span of the output block are kept here, and handed back before anything else may use
      // them (another heading's way, a condition).
      const std::string_view pending = lines->pending();
      const char* const start = pending.data();
      const char* at = start;
      const char* const end = start + pending.size();
      OutputSpan span = channel_.freeSpan();
      HeadingView common;
      std::string_view label;
      bool elsewhere = false;
      size_t printed = printed_;  // in a register through the run
      while (printed < wanted) {
        const size_t taken = takeCommonHeading(at, static_cast<size_t>(end - at), common);
        if (taken == 0) break;
        at += taken;
        if (!numberHeading(common.level, settings_, counters_, labels_, label)) [[unlikely]] {
          printed_ = printed;
          lines->take(static_cast<size_t>(at - start));
          channel_.commitSpan(span);
          refuseLabel();
        }
        if (!layOutHeadingDirectly(common.level, common.text, label, settings_, span))
            [[unlikely]] {
          elsewhere = true;
          break;
        }
        ++printed;
      }
      printed_ = printed;
      lines->take(static_cast<size_t>(at - start));
      channel_.commitSpan(span);
      if (elsewhere) {
        printElsewhere(common, label);
        ++printed_;
        continue;
      }
      if (printed_ == wanted) break;
    }
    // Any other line, or the end of the block: the general steps, one heading.
    if (!reader_.nextHeading(heading_)) break;
    const HeadingView general{heading_.level, heading_.text};
    std::string_view label;
    if (!numberHeading(general.level, settings_, counters_, labels_, label)) refuseLabel();
    OutputSpan span = channel_.freeSpan();
    if (layOutHeadingDirectly(general.level, general.text, label, settings_, span)) {
      channel_.commitSpan(span);
    } else {
      printElsewhere(general, label);
    }
    ++printed_;
  }
  return static_cast<int>(printed_ - before);
}

// Out of the loop above, which a disk job runs for nearly every heading.
[[gnu::noinline]] void HeadingPrinter::printElsewhere(const HeadingView& heading,
                                                      std::string_view label) {
  if (!channel_.showHeading(heading.level, heading.text, label, settings_)) {
    layOutHeading(heading.level, heading.text, label, settings_, channel_);
  }
}

}  // namespace morvel
