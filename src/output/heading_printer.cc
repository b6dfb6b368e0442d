#include "output/heading_printer.h"

#include <algorithm>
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
      const char* at = pending.data();
      const char* const end = at + pending.size();
      OutputSpan span = channel_.freeSpan();
      size_t printed = printed_;  // in a register through the run
      while (printed < wanted) {
        const size_t most = std::min(wanted - printed, MostTakenAtOnce);
        const size_t count =
            takeCommonHeadings(at, static_cast<size_t>(end - at), most, run_.data());
        for (size_t n = 0; n < count; ++n) {
          const TakenHeading& heading = run_[n];
          std::string_view label;
          if (!numberHeading(heading.level, settings_, counters_, labels_, label)) [[unlikely]] {
            printed_ = printed;
            lines->takeUpTo(heading.next);
            channel_.commitSpan(span);
            refuseLabel();
          }
          // A target with no block (the screen) gives no span: its heading goes elsewhere at
          // once.
          if (span.next == nullptr || !layOutHeadingDirectly(heading.level, heading.text, label,
                                                             settings_, span)) [[unlikely]] {
            // The run goes on after it: the headings taken stay in the block, which only a
            // read of the outline changes.
            printed_ = printed;
            lines->takeUpTo(heading.next);
            channel_.commitSpan(span);
            printElsewhere(HeadingView{heading.level, heading.text}, label);
            span = channel_.freeSpan();
          }
          ++printed;
        }
        if (count != 0) at = run_[count - 1].next;
        if (count < most) break;  // a line that is not a common heading, or the block's end
      }
      printed_ = printed;
      lines->takeUpTo(at);
      channel_.commitSpan(span);
      if (printed_ == wanted) break;
    }
    // Any other line, or the end of the block: the general steps, one heading.
    if (!reader_.nextHeading(heading_)) break;
    const HeadingView general{heading_.level, heading_.text};
    std::string_view label;
    if (!numberHeading(general.level, settings_, counters_, labels_, label)) refuseLabel();
    OutputSpan span = channel_.freeSpan();
    if (span.next != nullptr &&
        layOutHeadingDirectly(general.level, general.text, label, settings_, span)) {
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
