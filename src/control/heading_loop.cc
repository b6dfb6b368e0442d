#include "control/heading_loop.h"

#include <optional>

#include "base/error_condition.h"
#include "output/heading_printer.h"

namespace morvel {

void printHeadings(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
                   PrintChannel& channel, const std::function<bool()>& abandoned, int pollEvery) {
  HeadingPrinter printer(reader, settings, counters, channel);
  int untilPoll = pollEvery;
  while (printer.printNext()) {
    if (--untilPoll > 0) continue;
    untilPoll = pollEvery;
    if (abandoned()) return;
  }
  // A signal during the headings since the last poll is seen before the form feed.
  if (untilPoll != pollEvery && abandoned()) return;
  channel.writeFormFeed();
}

void closeJobFiles(PrintChannel& channel, OutlineReader& reader) {
  std::optional<ErrorCondition> failure;
  try {
    channel.close();
  } catch (const ErrorCondition& condition) {
    failure = condition;
  }
  try {
    reader.close();
  } catch (const ErrorCondition& condition) {
    if (!failure) failure = condition;
  }
  if (failure) throw *failure;
}

}  // namespace morvel
