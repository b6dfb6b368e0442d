#include "support/two_paths.h"

#include <cstdio>
#include <cstdlib>

#include "base/error_condition.h"
#include "control/heading_loop.h"
#include "outline/heading_record.h"
#include "outline/layout/heading_layout.h"
#include "outline/numbering/heading_numbering.h"
#include "outline/outline_reader.h"
#include "output/heading_printer.h"
#include "output/plain_screen.h"
#include "output/print_channel.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"
#include "support/string_sink.h"

namespace morvel::testing {

JobResult printJob(const std::string& outline, const PrintSettings& settings, const JobHost& host,
                   bool onePass) {
  MemoryFileSystem files;
  files.addFile(0, "X.TLO", outline);
  files.readSize = host.readSize;
  files.readsAhead = host.readsAhead;
  files.readFailsAt = host.readFailsAt;
  files.writeFailsAt = host.writeFailsAt;
  if (onePass && host.chunks) files.readsAt = files.writesBehind = true;
  MemoryPrinterPorts ports(0);
  RecordingScreen recording;
  StringSink shown;
  PlainScreen plain(shown, host.screenWidth, host.screenRow);
  plain.moveTo(host.screenRow, host.screenColumn);
  ScreenWriter& screen = host.plainScreen ? static_cast<ScreenWriter&>(plain) : recording;
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  LevelCounters counters;
  JobResult result;
  try {
    reader.open("X.TLO");
    channel.open(host.target, reader.openedOutline());
    // Every heading takes at least one byte of the outline: a reader that gives more has gone
    // wrong, and the run ends there (a crash, for the test and the fuzzer alike) instead of
    // filling the memory.
    const size_t mostHeadings = outline.size() + 1;
    if (onePass && host.chunks) {
      // The loop writes the form feed itself.
      printHeadings(
          reader, settings, counters, channel, [] { return false; }, 1, *host.chunks);
    } else {
      if (onePass) {
        HeadingPrinter printer(reader, settings, counters, channel);
        // Runs of headings as the heading loop asks for them between polls, of a length that
        // ends them at every place of a block in turn; the first heading alone.
        try {
          for (int most = 1; printer.printedHeadings() <= mostHeadings; most = 7) {
            if (printer.printSome(most) < most) break;
          }
        } catch (const ErrorCondition&) {
          result.headings = printer.printedHeadings();
          throw;
        }
        result.headings = printer.printedHeadings();
      } else {
        HeadingRecord heading;
        std::string label;
        while (result.headings <= mostHeadings && reader.nextHeading(heading)) {
          numberHeading(heading.level, settings, counters, label);
          layOutHeading(heading.level, heading.text, label, settings, channel);
          ++result.headings;
        }
      }
      if (result.headings > mostHeadings) {
        std::fprintf(stderr, "printJob: more headings than the outline has bytes (%zu)\n",
                     outline.size());
        std::abort();
      }
      channel.writeFormFeed();
    }
    channel.close();
  } catch (const ErrorCondition& raised) {
    // As the heading loop ends a job on a condition: what it printed reaches the disk first.
    ErrorCondition condition = raised;
    try {
      channel.writeOut();
    } catch (const ErrorCondition& behind) {
      condition = behind;
    }
    result.condition = std::to_string(condition.code()) + " in " + condition.operation();
    try {
      channel.close();
    } catch (const ErrorCondition& closing) {
      result.condition += "; " + std::to_string(closing.code()) + " in " + closing.operation();
    }
  }
  if (host.target != "SCRN:") {
    result.bytes = files.contents(0, "OUT.TXT").value_or("");
  } else if (host.plainScreen) {
    result.bytes = shown.text + "<cursor " + std::to_string(plain.row()) + "," +
                   std::to_string(plain.columnsUsed() + 1) + ">";
  } else {
    result.bytes = recording.shown;
  }
  return result;
}

}  // namespace morvel::testing
