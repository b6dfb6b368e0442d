// Batch mode's screen as a print target: a heading the console writes straight into the batch
// terminal's text, and a job's chunks, give the bytes and the cursor of the same headings drawn
// through the screen model, for any outline, any settings and any place of the cursor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "console/console.h"
#include "host/terminal/batch_terminal.h"
#include "outline/outline_reader.h"
#include "output/chunked_printing.h"
#include "output/heading_printer.h"
#include "output/print_channel.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

// The batch terminal without its plain text: the console then draws every heading through its
// model, the general way.
class ModelOnly final : public Terminal {
 public:
  explicit ModelOnly(Terminal& terminal) : terminal_(terminal) {}
  int columns() const override { return terminal_.columns(); }
  bool readsKeys() const override { return terminal_.readsKeys(); }
  void drawChar(int row, int column, uint8_t byte) override {
    terminal_.drawChar(row, column, byte);
  }
  void drawRun(int row, int column, std::string_view run) override {
    terminal_.drawRun(row, column, run);
  }
  void scrollTextArea() override { terminal_.scrollTextArea(); }
  void clearScreen() override { terminal_.clearScreen(); }
  void lineEnd() override { terminal_.lineEnd(); }
  void placeCursor(int row, int column, bool visible) override {
    terminal_.placeCursor(row, column, visible);
  }
  void flush() override { terminal_.flush(); }
  void sound(int hertz, int ticks) override { terminal_.sound(hertz, ticks); }
  void silence() override { terminal_.silence(); }
  std::optional<Key> pollKey() override { return terminal_.pollKey(); }
  bool takeBreak() override { return terminal_.takeBreak(); }

 private:
  Terminal& terminal_;
};

enum class Way { Model, OnePass, Chunks };

// The job's headings shown on a batch console whose cursor starts at `row`, `column`: the text
// written, the cursor where they left it and the condition that ended them, if any.
std::string showJob(const std::string& outline, const PrintSettings& settings, Way way, int row,
                    int column) {
  std::FILE* out = std::tmpfile();
  const int input = ::open("/dev/null", O_RDONLY);
  if (out == nullptr || input < 0) return "no temporary file";
  std::string shown;
  {
    BatchTerminal batch(input, fileno(out));
    ModelOnly modelOnly(batch);
    testing::MemoryFileSystem files;
    testing::FakeClock clock;
    Console console(way == Way::Model ? static_cast<Terminal&>(modelOnly) : batch, files, clock);
    files.addFile(0, "X.TLO", outline);
    files.readsAt = way == Way::Chunks;
    testing::MemoryPrinterPorts ports(0);
    OutlineReader reader(files, ports);
    PrintChannel channel(files, ports, console);
    LevelCounters counters;
    console.placeCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
    std::string condition;
    try {
      reader.open("X.TLO");
      channel.open("SCRN:", reader.openedOutline());
      HeadingPrinter printer(reader, settings, counters, channel);
      ChunkPlan plan;
      plan.workers = 2;
      plan.chunkBytes = 700;
      plan.lookBytes = 300;
      std::unique_ptr<WorkerPool> workers;
      if (way == Way::Chunks) workers = plan.startWorkers(plan.workers);
      // Chunks are tried after every heading, wherever the one before left the cursor.
      do {
        if (workers) {
          printInChunks(
              reader, settings, counters, channel, *workers, [] { return false; }, plan);
        }
      } while (printer.printNext());
    } catch (const ErrorCondition& raised) {
      condition = std::to_string(raised.code()) + " in " + raised.operation();
    }
    console.flush();
    shown = "<cursor " + std::to_string(console.cursorRow()) + "," +
            std::to_string(console.cursorColumn()) + "><" + condition + ">";
  }
  std::rewind(out);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  ::close(input);
  return text + shown;
}

// Mostly common lines at levels that walk up and down, with now and then a byte that acts on
// the screen (a tab, a cursor move, a beep, a clear), another control code, bytes above 127,
// long words, level 0, levels past 20 and lines of up to 253 bytes.
std::string randomOutline(testing::SeededRandom& random, size_t lines) {
  static const std::string_view Words[] = {"a", "bb", "word", "longer", "heading", "x,", "q"};
  static const std::string_view Odd[] = {"\t",   "\x1d", "\x1c", "\x07",     "\x0c", "\x01",
                                         "\x1b", "\x7f", "\xe9", "\xdb\xb0", "\xff"};
  std::string bytes;
  int level = 1;
  for (size_t n = 0; n < lines; ++n) {
    level = std::clamp(level + static_cast<int>(random.below(5)) - 2, 0, 20);
    if (random.oneIn(200)) level = 21 + static_cast<int>(random.below(9));
    std::string line =
        ".00001" + (level < 10 ? " " + std::to_string(level) : std::to_string(level));
    line += "  ";
    const size_t words = random.oneIn(10) ? 60 : random.below(25);
    for (size_t w = 0; w < words && line.size() < 230; ++w) {
      if (w > 0) line += random.oneIn(10) ? "  " : " ";
      line += random.oneIn(15) ? std::string(random.below(90), 'L') : Words[random.below(7)];
    }
    if (random.oneIn(12)) {
      line.insert(10 + random.below(line.size() - 9), Odd[random.below(std::size(Odd))]);
    }
    if (random.oneIn(100)) line.resize(244 + random.below(10), 'p');
    bytes += line + "\r\n";
  }
  return bytes;
}

PrintSettings randomSettings(testing::SeededRandom& random) {
  static const std::string_view Styles[] = {"A", "N", "S", "x"};
  PrintSettings settings;
  // One draw after the other, so a seed gives the same settings with every compiler.
  settings.numberingAnswer = random.oneIn(4) ? "n" : "y";
  settings.numberingStyle = Styles[random.below(std::size(Styles))];
  settings.indentPerLevel = static_cast<int16_t>(random.below(12));
  settings.lineSpacing = static_cast<int16_t>(random.below(4));
  settings.separationLevel = static_cast<int16_t>(random.below(5));
  settings.leftMargin = static_cast<int16_t>(random.oneIn(10) ? 300 : random.below(40));
  settings.lineWidth =
      static_cast<int16_t>(random.oneIn(5) ? random.below(300) : 20 + random.below(100));
  settings.chooseLabels();
  return settings;
}

TEST(BatchScreenTest, HeadingsWrittenStraightGiveTheBytesOfTheModel) {
  testing::SeededRandom random(30);
  TRACE_SEED(random);
  for (int round = 0; round < 300; ++round) {
    const std::string outline = randomOutline(random, 1 + random.below(300));
    const PrintSettings settings = randomSettings(random);
    // Where the job screen leaves the cursor, or anywhere on the screen, row 25 too.
    const bool jobScreen = random.oneIn(2);
    const int row = jobScreen ? 10 : 1 + static_cast<int>(random.below(25));
    const int column = jobScreen ? 10 : 1 + static_cast<int>(random.below(80));
    const std::string model = showJob(outline, settings, Way::Model, row, column);
    ASSERT_EQ(showJob(outline, settings, Way::OnePass, row, column), model) << "round " << round;
    ASSERT_EQ(showJob(outline, settings, Way::Chunks, row, column), model) << "round " << round;
  }
}

// Where one heading leaves the cursor: on from the row it started on, down a row where the fit
// rule moves it, and up from row 25, where the model scrolls before it draws.
TEST(BatchScreenTest, AHeadingLeavesTheCursorWhereTheModelDoes) {
  const struct {
    const char* name;
    int row;
    int column;
    int spacing;
    const char* cursor;
  } cases[] = {
      {"in column 1", 3, 1, 0, "<cursor 3,30>"},
      {"after a line end", 3, 1, 1, "<cursor 4,1>"},
      {"moved down by the fit rule", 7, 70, 0, "<cursor 8,22>"},
      {"on the last text row", 24, 70, 2, "<cursor 24,1>"},
      {"on row 25", 25, 1, 0, "<cursor 24,30>"},
  };
  for (const auto& c : cases) {
    PrintSettings settings;
    settings.lineSpacing = static_cast<int16_t>(c.spacing);
    settings.separationLevel = 0;
    settings.chooseLabels();
    const std::string outline = ".00001 1  a heading of words\r\n";  // "A: " and 18 bytes
    const std::string model = showJob(outline, settings, Way::Model, c.row, c.column);
    EXPECT_NE(model.find(c.cursor), std::string::npos) << c.name << ": " << model;
    EXPECT_EQ(showJob(outline, settings, Way::OnePass, c.row, c.column), model) << c.name;
  }
}

}  // namespace
}  // namespace morvel
