// A long job in chunks on the real host (files read at offsets by several threads, a disk file
// written behind, the plain screen) against the same job printed by the one thread alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "control/heading_loop.h"
#include "output/plain_screen.h"
#include "support/host_files.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"
#include "support/string_sink.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

class ChunkedHostTest : public TemporaryDriveTest {
 protected:
  // Prints B:PLAN.TLO to `target` (a file of drive B, or SCRN:) with `workers` chunk workers;
  // the file's bytes, or the screen's text, then the code of the condition that ended the job
  // in "<>".
  std::string print(const std::string& target, int workers) {
    FileSystem& files = hostFileSystem();
    MemoryPrinterPorts ports;
    StringSink shown;
    PlainScreen screen(shown, 80, 1);
    OutlineReader reader(files, ports);
    PrintChannel channel(files, ports, screen);
    PrintSettings settings;
    settings.chooseLabels();
    LevelCounters counters;
    ChunkPlan plan;
    plan.workers = workers;
    std::string condition;
    try {
      reader.open("B:PLAN.TLO");
      channel.open(target, reader.openedOutline());
      printHeadings(
          reader, settings, counters, channel, [] { return false; }, 64, plan);
      closeJobFiles(channel, reader);
    } catch (const ErrorCondition& failure) {
      condition = std::to_string(failure.code());
      closeJobFiles(channel, reader);
    }
    const std::string bytes = target == "SCRN:" ? shown.text : readFile(drive_ / "OUT.TXT");
    return bytes + "<" + condition + ">";
  }

  // About 4 MB of headings at every level, now and then an unusual line (one
  // ended by a carriage return alone, one with a byte 0, one cut at 255 bytes whose rest is
  // a heading too, bytes above 127 and a tab), and `ending` at the end.
  void writeOutline(const std::string& ending) {
    std::ofstream out(drive_ / "PLAN.TLO", std::ios::binary);
    for (int n = 0; n < 40000; ++n) {
      // Level 1 seldom enough that its labels stay formable; deeper levels go back to 1 often.
      const int level = n % 400 == 0 ? 1 : 2 + n % 19;
      std::string line = ".00001" + std::string(level < 10 ? " " : "") + std::to_string(level) +
                         "  heading " + std::to_string(n) + " with words of some length";
      if (n % 9000 == 2000) line += "\t\xe9t\xe9";
      if (n % 9000 == 6000) line.insert(12, 1, '\0');
      if (n % 9000 == 8000) line.resize(255, 'w'), line += ".00001 3  the rest";
      out << line << (n % 9000 == 4000 ? "\r" : "\r\n");
    }
    out << ending;
  }
};

TEST_F(ChunkedHostTest, GivesTheBytesOfTheJobPrintedAlone) {
  const struct {
    const char* name;
    std::string ending;
    const char* target;
    std::string condition;
  } cases[] = {
      {"to a file", "", "B:OUT.TXT", "<>"},
      {"a negative level ends it", ".00001-1  negative\r\n.00001 1  after\r\n", "B:OUT.TXT", "<5>"},
      {"the mark 26 ends it", "\x1a.00001 1  after\r\n", "B:OUT.TXT", "<>"},
      {"to the screen", "", "SCRN:", "<>"},
  };
  for (const auto& c : cases) {
    writeOutline(c.ending);
    const std::string alone = print(c.target, 0);
    EXPECT_GT(alone.size(), 4000000u) << c.name;
    EXPECT_EQ(alone.substr(alone.size() - c.condition.size()), c.condition) << c.name;
    const std::string inChunks = print(c.target, 3);
    // Megabytes: where they part, not the whole of them.
    const auto parted = std::mismatch(alone.begin(), alone.end(), inChunks.begin(), inChunks.end());
    EXPECT_TRUE(inChunks == alone)
        << c.name << ": " << inChunks.size() << " bytes, alone " << alone.size()
        << ", the same up to byte " << (parted.first - alone.begin());
  }
}

}  // namespace
}  // namespace morvel::testing
