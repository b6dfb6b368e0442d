// How often the heading loop asks whether the job is abandoned, and what an abandoned job
// leaves on its target.
#include "control/heading_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"

namespace morvel {
namespace {

// `count` level-2 headings "Heading", printed to a disk file with the default settings.
struct LoopRun {
  size_t asked = 0;
  size_t headings = 0;
  bool formFeed = false;
};

LoopRun runLoop(int count, int pollEvery, size_t abandonAtAsk,
                const ChunkPlan& chunks = ChunkPlan{}) {
  std::string outline;
  for (int n = 0; n < count; ++n) outline += ".00001 2  Heading\r\n";
  testing::MemoryFileSystem files;
  files.addFile(0, "X.TLO", outline);
  files.readsAt = files.writesBehind = chunks.startWriterNow;
  testing::MemoryPrinterPorts ports(0);
  testing::RecordingScreen screen;
  OutlineReader reader(files, ports);
  PrintChannel channel(files, ports, screen);
  PrintSettings settings;
  settings.chooseLabels();
  LevelCounters counters;
  LoopRun run;
  reader.open("X.TLO");
  channel.open("OUT.TXT", reader.openedOutline());
  printHeadings(
      reader, settings, counters, channel,
      [&run, abandonAtAsk] { return ++run.asked == abandonAtAsk; }, pollEvery, chunks);
  closeJobFiles(channel, reader);
  const std::string printed = files.contents(0, "OUT.TXT").value_or("");
  for (size_t at = printed.find("Heading"); at != std::string::npos;
       at = printed.find("Heading", at + 1)) {
    ++run.headings;
  }
  run.formFeed = printed.find('\f') != std::string::npos;
  return run;
}

TEST(HeadingLoopTest, AsksAfterEveryNthHeadingAndAfterTheLast) {
  constexpr size_t Never = 0;
  const struct {
    int count, pollEvery;
    size_t abandonAtAsk;
    size_t asked, headings;
    bool formFeed;
  } cases[] = {
      {130, 1, Never, 130, 130, true},  // a terminal that gives keys: after each heading
      {130, 1, 5, 5, 5, false},
      {130, 64, Never, 3, 130, true},  // after the 64th, the 128th and the last
      {130, 64, 1, 1, 64, false},
      {130, 64, 2, 2, 128, false},
      {130, 64, 3, 3, 130, false},     // a signal during the last headings: no form feed
      {128, 64, Never, 2, 128, true},  // the last heading was the 128th: no extra look
      {10, 64, 1, 1, 10, false},
      {0, 64, Never, 0, 0, true},
  };
  for (const auto& c : cases) {
    const LoopRun run = runLoop(c.count, c.pollEvery, c.abandonAtAsk);
    const std::string name = std::to_string(c.count) + " headings, every " +
                             std::to_string(c.pollEvery) + ", abandoned at ask " +
                             std::to_string(c.abandonAtAsk);
    EXPECT_EQ(run.asked, c.asked) << name;
    EXPECT_EQ(run.headings, c.headings) << name;
    EXPECT_EQ(run.formFeed, c.formFeed) << name;
  }
}

// In chunks of ten headings (190 bytes) from the first poll on, the job is asked after each
// chunk written, the last one too.
TEST(HeadingLoopTest, InChunksAsksAfterEveryChunkAndAfterTheLast) {
  ChunkPlan plan;
  plan.workers = 2;
  plan.chunkBytes = 190;
  plan.lookBytes = 40;
  plan.startWriterNow = true;
  constexpr size_t Never = 0;
  const struct {
    size_t abandonAtAsk;
    size_t asked, headings;
    bool formFeed;
  } cases[] = {
      {Never, 14, 130, true},  // after heading 1, then after each of 13 chunks
      {1, 1, 1, false},        // before any chunk
      {2, 2, 11, false},      {3, 3, 21, false},
      {14, 14, 130, false},  // a signal during the last chunk: no form feed
  };
  for (const auto& c : cases) {
    const LoopRun run = runLoop(130, 1, c.abandonAtAsk, plan);
    const std::string name = "abandoned at ask " + std::to_string(c.abandonAtAsk);
    EXPECT_EQ(run.asked, c.asked) << name;
    EXPECT_EQ(run.headings, c.headings) << name;
    EXPECT_EQ(run.formFeed, c.formFeed) << name;
  }
}

}  // namespace
}  // namespace morvel
