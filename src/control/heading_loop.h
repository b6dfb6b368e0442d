// The printing part of one print job, shared by the interactive cycle and the command line.
#pragma once

#include <functional>
#include <string>

#include "base/print_settings.h"
#include "outline/heading_numbering.h"
#include "outline/heading_record.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// Numbers, lays out and prints the headings of an open outline on an open channel.
class HeadingLoop final {
 public:
  HeadingLoop() { label_.reserve(64); }
  HeadingLoop(const HeadingLoop&) = delete;
  HeadingLoop& operator=(const HeadingLoop&) = delete;

  /// Prints every heading `reader` gives under `settings`, counting in `counters`, then the form
  /// feed. `abandoned` is asked after each heading: true ends the job at once, without the form
  /// feed. Raises what the reader and the channel raise.
  void print(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
             PrintChannel& channel, const std::function<bool()>& abandoned);

 private:
  // Reused by every heading of every job, so the loop allocates nothing.
  HeadingRecord heading_;
  std::string label_;
};

}  // namespace morvel
