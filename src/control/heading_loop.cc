#include "control/heading_loop.h"

#include "outline/heading_layout.h"

namespace morvel {

void HeadingLoop::print(OutlineReader& reader, const PrintSettings& settings,
                        LevelCounters& counters, PrintChannel& channel,
                        const std::function<bool()>& abandoned) {
  while (reader.nextHeading(heading_)) {
    numberHeading(heading_.level, settings, counters, label_);
    layOutHeading(heading_.level, heading_.text, label_, settings, channel);
    if (abandoned()) return;
  }
  channel.writeFormFeed();
}

}  // namespace morvel
