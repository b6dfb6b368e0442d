#include "control/heading_loop.h"

#include "output/heading_printer.h"

namespace morvel {

void printHeadings(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
                   PrintChannel& channel, const std::function<bool()>& abandoned) {
  HeadingPrinter printer(reader, settings, counters, channel);
  while (printer.printNext()) {
    if (abandoned()) return;
  }
  channel.writeFormFeed();
}

}  // namespace morvel
