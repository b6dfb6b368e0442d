// One heading at a time from the outline to the print channel.
#pragma once

#include <array>

#include "base/format_facts.h"
#include "base/print_settings.h"
#include "outline/heading_parse.h"
#include "outline/heading_record.h"
#include "outline/numbering/heading_label.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// Reads, numbers and lays out a job's headings. The common heading takes one pass: its line
/// read in place (takeCommonHeading), its label formed in a buffer kept from heading to heading
/// and, for a disk target, its lines written straight into the output block (for the screen,
/// into what the screen writes, where the screen can: PrintChannel::showHeading). Everything
/// else takes the general steps (nextHeading, layOutHeading). Both are the same rules (the
/// parse, the counter and label rules, the frame and the wrap rule) written into other sinks.
class HeadingPrinter final {
 public:
  /// For one job; all four outlive the printer.
  HeadingPrinter(OutlineReader& reader, const PrintSettings& settings, LevelCounters& counters,
                 PrintChannel& channel)
      : reader_(reader), settings_(settings), counters_(counters), channel_(channel) {
    // A text read the general way gets the slack of a text in the reader's block.
    heading_.text.reserve(MaxLineBytes + TextSlack);
  }
  HeadingPrinter(const HeadingPrinter&) = delete;
  HeadingPrinter& operator=(const HeadingPrinter&) = delete;

  /// Prints the next heading and returns true, or returns false at the end of the outline.
  /// Raises what the reader, the numbering, the layout and the channel raise.
  bool printNext() { return printSome(1) == 1; }
  /// Prints the next `most` headings (at least 1) and returns how many it printed: fewer only
  /// at the end of the outline. The common headings of a block go in one run, the reader's
  /// place and the output block's span taken once for the run. Raises as `printNext`; every
  /// heading before the one that raises has been printed, that one taken from the outline.
  int printSome(int most);
  /// How many headings this printer has printed (a heading that raised is not one).
  size_t printedHeadings() const { return printed_; }

 private:
  // The heading where the disk block does not take it: on the screen, or through layOutHeading.
  void printElsewhere(const HeadingView& heading, std::string_view label);

  OutlineReader& reader_;
  const PrintSettings& settings_;
  LevelCounters& counters_;
  PrintChannel& channel_;
  LabelBuffer labels_;
  // The general steps' storage, kept from heading to heading.
  HeadingRecord heading_;
  size_t printed_ = 0;
  // The run of common headings printSome takes at once.
  std::array<TakenHeading, MostTakenAtOnce> run_;
};

}  // namespace morvel
