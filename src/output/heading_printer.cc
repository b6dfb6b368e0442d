#include "output/heading_printer.h"

#include <string_view>

#include "outline/layout/direct_layout.h"
#include "outline/layout/heading_layout.h"
#include "outline/numbering/heading_numbering.h"

namespace morvel {

bool HeadingPrinter::printNext() {
  HeadingView common;
  if (!reader_.nextCommonHeading(common)) {
    if (!reader_.nextHeading(heading_)) return false;
    common.level = heading_.level;
    common.text = heading_.text;
  }
  std::string_view label;
  if (!numberHeading(common.level, settings_, counters_, labels_, label)) refuseLabel();
  // A target with no block (the screen) gives no span: its heading goes elsewhere at once.
  OutputSpan span = channel_.freeSpan();
  if (span.next != nullptr &&
      layOutHeadingDirectly(common.level, common.text, label, settings_, span)) [[likely]] {
    channel_.commitSpan(span);
  } else {
    printElsewhere(common, label);
  }
  return true;
}

// Out of the loop above, which a disk job runs for nearly every heading.
[[gnu::noinline]] void HeadingPrinter::printElsewhere(const HeadingView& heading,
                                                      std::string_view label) {
  if (!channel_.showHeading(heading.level, heading.text, label, settings_)) {
    layOutHeading(heading.level, heading.text, label, settings_, channel_);
  }
}

}  // namespace morvel
