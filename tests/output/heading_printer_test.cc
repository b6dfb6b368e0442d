// The heading printer's one-pass path against the general steps: the same bytes, the same
// headings and the same condition for every kind of line, every kind of label and any settings.
#include "output/heading_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "outline/outline_reader.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/seeded_random.h"
#include "support/two_paths.h"

namespace morvel {
namespace {

using testing::JobHost;
using testing::JobResult;
using testing::printJob;

PrintSettings settingsOf(std::string_view numbering, std::string_view style, int indent,
                         int spacing, int separation, int margin, int width) {
  PrintSettings settings;
  settings.numberingAnswer = numbering;
  settings.numberingStyle = style;
  settings.indentPerLevel = static_cast<int16_t>(indent);
  settings.lineSpacing = static_cast<int16_t>(spacing);
  settings.separationLevel = static_cast<int16_t>(separation);
  settings.leftMargin = static_cast<int16_t>(margin);
  settings.lineWidth = static_cast<int16_t>(width);
  settings.chooseLabels();
  return settings;
}

std::string repeated(std::string_view line, int times) {
  std::string bytes;
  for (int n = 0; n < times; ++n) bytes += line;
  return bytes;
}

// Outlines of every kind of line the reader knows, and labels of every kind.
struct OutlineCase {
  const char* name;
  std::string bytes;
};
const std::vector<OutlineCase>& outlineCases() {
  static const std::vector<OutlineCase> cases = {
      {"common lines",
       ".00001 1  First heading\r\n.00002 2  Second one here\r\n"
       ".00003 3  Third\r\n.00004 2  Fourth\r\n.00005 1  Fifth\r\n"},
      {"two-digit levels",
       ".00001 1  a\r\n.00002 2  b\r\n.00003 3  c\r\n.00004 4  d\r\n"
       ".00005 5  e\r\n.00006 6  f\r\n.00007 7  g\r\n.00008 8  h\r\n"
       ".00009 9  i\r\n.0001010  j\r\n.0001111  k\r\n.0001212  l\r\n"},
      {"level 0 and levels past 20", ".00001 0  zero\r\n.0000221  deep\r\n.0000399  deeper\r\n"},
      {"level field forms",
       ".ABCDE 1  blank digit\r\n.ABCDE01  zero one\r\n.ABCDE1   digit "
       "blank\r\n.ABCDE+2  plus\r\n.ABCDE.5  point\r\n.ABC\r\n.\r\n"
       ".ABCDEF\r\n.ABCDEFG\r\n.ABCDE\t3  tab\r\n"},
      {"separator anywhere",
       ".ABCD  3  early pair\r\n.ABCDE 1 single blanks only\r\n"
       ".AB  CDE 2  x\r\n.ABCDE 1  \r\n.ABCDE 1    four blanks\r\n"},
      {"negative level", ".00001 1  ok\r\n.ABCDE-1  Summary\r\n.00003 1  never\r\n"},
      {"zero bytes", std::string(".0000\0"
                                 "1 1  with a zero\r\n.00002 1  te\0xt\r\n\0.00003 1  x\r\n",
                                 55)},
      {"lone carriage returns", ".00001 1  one\r.00002 1  two\r\r.00003 1  three\r\n"},
      {"line feeds in lines", ".00001 1  one\n.00002 1  two\n\n\r.00003\r\n.00004 1  four\r\n"},
      {"carriage return before a line feed far away", ".00001 1  a\r\0\n.00002 1  b\r\n"},
      {"the mark 26", ".00001 1  one\r\n.00002 1  tw\x1ao\r\n.00003 1  three\r\n"},
      {"no line end at the end", ".00001 1  one\r\n.00002 1  last"},
      {"a line of 254 bytes", ".00001 1  " + std::string(244, 'w') + "\r\n.00002 1  next\r\n"},
      {"a line of 255 bytes", ".00001 1  " + std::string(245, 'w') + "\r\n.00002 1  gone\r\n"},
      {"a line of 300 bytes", ".00001 1  " + std::string(290, 'w') + "\r\n.00002 1  gone\r\n"},
      {"a cut line that goes on",
       ".00001 1  " + std::string(245, 'w') + ".00002 2  goes on\r\n.00003 1  third\r\n"},
      {"texts around the layout's 64-byte pieces",
       [] {
         std::string bytes;
         for (size_t length : {63u, 64u, 65u, 66u, 127u, 128u, 129u, 191u, 192u, 193u, 244u}) {
           bytes += ".00001 1  " + std::string(length, 't') + "\r\n";
           bytes += ".00002 2  " + std::string(length - 2, 'u') + " v\r\n";
         }
         return bytes;
       }()},
      {"long words and blanks", ".00001 1  " + std::string(120, 'x') + " " + std::string(90, 'y') +
                                    " z\r\n.00002 2  end blank \r\n"
                                    ".00003 3   lead blank\r\n.00004 1  a  b   c    d\r\n"},
      {"control and high bytes", ".00001 1  tab\there esc\x1b here \xe9\xff\x80\r\n"},
      {"not an outline", "no point\r\n.00001 1  never\r\n"},
      {"an empty line ends it", ".00001 1  one\r\n\r\n.00002 1  never\r\n"},
      {"an empty file", ""},
      {"counters past the last code", repeated(".00001 1  one of many\r\n", 210)},
      {"deep section labels", ".0000120  x\r\n" + repeated(".0000120  twenty deep\r\n", 120) +
                                  ".00003 1  up\r\n.00004 2  down\r\n.00005 2  again\r\n"},
      {"a deep walk",
       ".00001 1  a\r\n.00002 2  b\r\n.00003 3  c\r\n.00004 4  d\r\n"
       ".00005 3  e\r\n.00006 4  f\r\n.00007 2  g\r\n.00008 3  h\r\n"
       ".00009 1  i\r\n.00010 2  j\r\n.00011 5  skip\r\n.00012 5  k\r\n"},
  };
  return cases;
}

const std::vector<PrintSettings>& settingsCases() {
  static const std::vector<PrintSettings> cases = {
      settingsOf("y", "A", 3, 1, 1, 8, 66),    settingsOf("y", "N", 3, 1, 1, 8, 66),
      settingsOf("y", "S", 3, 1, 1, 8, 66),    settingsOf("y", "S", 0, 1, 1, 8, 66),
      settingsOf("n", "A", 3, 1, 1, 8, 66),    settingsOf("Y", "x", 2, 2, 0, 0, 40),
      settingsOf("y", "A", 10, 1, 1, 8, 20),   settingsOf("y", "A", 3, 1, 1, 1000, 66),
      settingsOf("y", "A", 0, 1, 1, 0, 255),   settingsOf("y", "S", 3, 0, 3, 8, 10),
      settingsOf("y", "A", -2, -1, -1, 1, 66), settingsOf("y", "A", 3, 1, 1, -5, 66),
      settingsOf("n", "S", 3, 1, 1, 8, 0),     settingsOf("y", "N", 3, 1, 1, 8, -3),
      settingsOf("y", "a", 3, 3, 2, 8, 4),     settingsOf("y", "S", 1, 1, 20, 2, 3),
  };
  return cases;
}

// The targets: a disk file, the recording screen, and the command line's screen at both widths,
// its cursor in column 1 or further on (where the fit rule may move a first line down).
struct TargetCase {
  const char* name;
  const char* target;
  bool plainScreen;
  int width;
  int row;
  int column;
};
constexpr TargetCase TargetCases[] = {
    {"disk", "OUT.TXT", false, 80, 1, 1},
    {"recording screen", "SCRN:", false, 80, 1, 1},
    {"plain screen", "SCRN:", true, 80, 1, 1},
    {"plain screen of 40 further on", "SCRN:", true, 40, 24, 31},
    {"plain screen at its last column", "SCRN:", true, 80, 3, 80},
};

JobHost hostOf(const TargetCase& target) {
  JobHost host;
  host.target = target.target;
  host.plainScreen = target.plainScreen;
  host.screenWidth = target.width;
  host.screenRow = target.row;
  host.screenColumn = target.column;
  return host;
}

TEST(HeadingPrinterTest, EveryKindOfLineAndLabelGivesTheGeneralBytes) {
  for (const TargetCase& target : TargetCases) {
    for (const OutlineCase& outline : outlineCases()) {
      for (size_t s = 0; s < settingsCases().size(); ++s) {
        const PrintSettings& settings = settingsCases()[s];
        const JobHost host = hostOf(target);
        const JobResult general = printJob(outline.bytes, settings, host, false);
        const JobResult onePass = printJob(outline.bytes, settings, host, true);
        EXPECT_EQ(onePass.bytes, general.bytes)
            << outline.name << ", settings " << s << ", " << target.name;
        EXPECT_EQ(onePass.headings, general.headings) << outline.name << ", settings " << s;
        EXPECT_EQ(onePass.condition, general.condition) << outline.name << ", settings " << s;
      }
    }
  }
}

// Which lines the reader takes in place: a line it refuses goes to nextHeading, which must
// still find it there.
// A common line whose text is `count` bytes "w", and that text.
const char* LineOf(size_t count) {
  static std::vector<std::string> lines(256);
  if (lines[count].empty()) lines[count] = ".00001 1  " + std::string(count, 'w') + "\r\n";
  return lines[count].c_str();
}
const char* WsOf(size_t count) {
  static std::vector<std::string> texts(256);
  if (texts[count].empty()) texts[count] = std::string(count, 'w');
  return texts[count].c_str();
}

struct CommonCase {
  std::string_view line;
  bool common;
  int level;
  const char* text;
};
TEST(HeadingPrinterTest, TheReaderTakesOnlyCommonLinesInPlace) {
  static const CommonCase cases[] = {
      {".00001 1  Text\r\n", true, 1, "Text"},
      {".0000112  Text\r\n", true, 12, "Text"},
      {".00001 0  Text\r\n", true, 0, "Text"},
      {".ABCD  3  Text\r\n", true, 3, "3  Text"},
      {".  BCD 1  Text\r\n", true, 1, "BCD 1  Text"},
      {".A  CD 1  Text\r\n", true, 1, "CD 1  Text"},
      {".ABCDE 1 x  y\r\n", true, 1, "y"},
      {".ABCDE 1 xyz  \r\n", true, 1, ""},
      {".ABCDE 1  \r\n", true, 1, ""},
      {".ABCDE 1 x\r\n", true, 1, "ABCDE 1 x"},
      {".ABCDE 1 \r\n", true, 1, "ABCDE 1 "},
      {".ABCDE 1 single\r\n", true, 1, "ABCDE 1 single"},
      {".ABCDE 1\r\n", true, 1, "ABCDE 1"},
      {".ABCDE 1  tab\there\r\n", true, 1, "tab\there"},
      {".ABCDE1   Text\r\n", false, 1, "Text"},
      {".ABCDE-1  Text\r\n", false, -1, ""},
      {".ABCDE\r\n", false, 0, "ABCDE"},
      {".00001 1  Text\r", false, 1, "Text"},
      {".00001 1  Text\n\r\n", false, 1, "Text\n"},
      {std::string_view(".00001 1  Te\0xt\r\n", 17), false, 1, "Text"},
      {".00001 1  Te\x1axt\r\n", false, 1, "Te"},
      {"x00001 1  Text\r\n", false, 0, ""},
      // The line end on both sides of each border of the 16- and 32-byte pieces the search
      // loads, up to the cut (a 13 at byte 255 is past it), bytes above 127 and other control
      // bytes as text, and the bytes that end a line other than 13 10 there.
      {LineOf(5), true, 1, "wwwww"},
      {LineOf(6), true, 1, "wwwwww"},
      {LineOf(21), true, 1, WsOf(21)},
      {LineOf(22), true, 1, WsOf(22)},
      {LineOf(23), true, 1, WsOf(23)},
      {LineOf(53), true, 1, WsOf(53)},
      {LineOf(54), true, 1, WsOf(54)},
      {LineOf(244), true, 1, WsOf(244)},
      {LineOf(245), false, 1, ""},
      {".00001 1  \x80\x9f\xa0\xff\x7f\x1b\x01\x1f\x0b\x0c\x19\x1cwwwwwwwwwwwwwwwwww\xe9\r\n", true,
       1, "\x80\x9f\xa0\xff\x7f\x1b\x01\x1f\x0b\x0c\x19\x1cwwwwwwwwwwwwwwwwww\xe9"},
      {".00001 1  wwwwwwwwwwwwwwwwwwwww\x1a\r\n", false, 1, ""},
      {".00001 1  wwwwwwwwwwwwwwwwwwwwww\x1a\r\n", false, 1, ""},
      {std::string_view(".00001 1  wwwwwwwwwwwwwwwwwwwwww\0\r\n", 35), false, 1, ""},
      {".00001 1  wwwwwwwwwwwwwwwwwwwww\nw\r\n", false, 1, ""},
      {".00001 1  wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", false, 1, ""},
      {".00001 1  Text\r\n\x1a", true, 1, "Text"},
  };
  for (const CommonCase& c : cases) {
    const std::string bytes(c.line);
    testing::MemoryFileSystem files;
    files.addFile(0, "X.TLO", bytes);
    testing::MemoryPrinterPorts ports(0);
    OutlineReader reader(files, ports);
    reader.open("X.TLO");
    HeadingView view;
    EXPECT_EQ(reader.nextCommonHeading(view), c.common) << c.line;
    if (c.common) {
      EXPECT_EQ(view.level, c.level) << c.line;
      EXPECT_EQ(view.text, c.text) << c.line;
      EXPECT_FALSE(reader.nextCommonHeading(view)) << c.line;  // nothing is left
    }
  }
  // A line straddling two reads is left to nextHeading, which reads on.
  testing::MemoryFileSystem files;
  files.addFile(0, "X.TLO", ".00001 1  Text\r\n");
  files.readSize = [](size_t) { return size_t{8}; };
  testing::MemoryPrinterPorts ports(0);
  OutlineReader reader(files, ports);
  reader.open("X.TLO");
  HeadingView view;
  EXPECT_FALSE(reader.nextCommonHeading(view));
  HeadingRecord heading;
  ASSERT_TRUE(reader.nextHeading(heading));
  EXPECT_EQ(heading.text, "Text");

  // A line whose end lies past the bytes at hand, where a longer read before left a line end
  // in the block: the bytes past those at hand are never taken for the line's.
  testing::MemoryFileSystem stale;
  stale.addFile(0, "X.TLO", ".00001 1  one two three four\r\n.00002 1  two\r\n.00003 1  three\r\n");
  size_t reads = 0;
  stale.readSize = [&reads](size_t) { return ++reads == 1 ? size_t{40} : size_t{8}; };
  OutlineReader staleReader(stale, ports);
  staleReader.open("X.TLO");
  ASSERT_TRUE(staleReader.nextCommonHeading(view));
  EXPECT_EQ(view.text, "one two three four");
  EXPECT_FALSE(staleReader.nextCommonHeading(view));  // "two" goes on past the 40 bytes
  ASSERT_TRUE(staleReader.nextHeading(heading));
  EXPECT_EQ(heading.text, "two");
  // "three" begins in a read of 8 bytes, in a block that still holds the first line's end.
  EXPECT_FALSE(staleReader.nextCommonHeading(view));
  ASSERT_TRUE(staleReader.nextHeading(heading));
  EXPECT_EQ(heading.text, "three");
}

// Mostly common heading lines whose levels walk up and down, with now and then every unusual
// thing a line can hold; a tame outline holds nothing that ends it early and keeps every
// label formable (its levels stay near 10), so that it runs on over several output blocks.
std::string randomOutline(testing::SeededRandom& random, size_t lines, bool tame) {
  static const std::string_view Words[] = {"a",  "bb",        "word", "longer", "heading",
                                           "x,", "\xe9t\xe9", "q",    "zz",     "lengthier"};
  std::string bytes;
  int level = 1;
  for (size_t n = 0; n < lines; ++n) {
    if (tame) {
      level = std::clamp(
          level + static_cast<int>(random.below(3)) - 1 + (level < 10) - (level > 10), 2, 20);
      if (random.oneIn(50)) level = 0;
    } else if (random.oneIn(300)) {
      level = 21 + static_cast<int>(random.below(9));
    } else if (random.oneIn(2)) {
      level = std::clamp(level + static_cast<int>(random.below(4)) - 2, 0, 20);
    }
    std::string line = ".00001";
    if (!tame && random.oneIn(100)) {
      static const std::string_view Fields[] = {"-1", "1 ", "+2", " .", "  ", "x3", "\t4"};
      line += Fields[random.below(std::size(Fields))];
    } else {
      line += level < 10 ? " " + std::to_string(level) : std::to_string(level);
    }
    line += random.oneIn(20) ? " " : "  ";
    const size_t words = random.oneIn(10) ? 60 : random.below(25);
    for (size_t w = 0; w < words && line.size() < 200; ++w) {
      if (w > 0) line += random.oneIn(10) ? "  " : " ";
      line += random.oneIn(15) ? std::string(random.below(50), 'L') : Words[random.below(10)];
    }
    if (!tame && random.oneIn(100)) {
      line.insert(random.below(line.size() + 1), 1,
                  std::string_view("\0\n\x1a\t\r", 5)[random.below(5)]);
    }
    if (random.oneIn(200)) line.resize((tame ? 244 : 250) + random.below(10), 'p');
    line += !tame && random.oneIn(100) ? (random.oneIn(2) ? "\r" : "\n") : "\r\n";
    bytes += line;
  }
  if (!tame && random.oneIn(8)) bytes.resize(random.below(bytes.size() + 1));
  return bytes;
}

PrintSettings randomSettings(testing::SeededRandom& random) {
  static const std::string_view Styles[] = {"A", "N", "S", "s", "a", "x"};
  const int width = random.oneIn(5) ? static_cast<int>(random.below(300)) - 10
                                    : 40 + static_cast<int>(random.below(40));
  // One draw after the other (the order of a call's arguments is the compiler's choice), so a
  // seed gives the same settings with every compiler.
  const char* numbering = random.oneIn(4) ? "n" : "y";
  const std::string_view style = Styles[random.below(std::size(Styles))];
  const int below14 = static_cast<int>(random.below(14));
  const int indent = below14 - (random.oneIn(10) ? 2 : 0);
  const int spacing = static_cast<int>(random.below(5)) - 1;
  const int separation = static_cast<int>(random.below(6)) - 1;
  int margin = 1000;
  if (!random.oneIn(10)) {
    const int below40 = static_cast<int>(random.below(40));
    margin = below40 - (random.oneIn(10) ? 3 : 0);
  }
  return settingsOf(numbering, style, indent, spacing, separation, margin, width);
}

TEST(HeadingPrinterTest, RandomOutlinesAndSettingsGiveTheGeneralBytes) {
  testing::SeededRandom random(19);
  TRACE_SEED(random);
  size_t headings = 0, conditions = 0;
  for (int round = 0; round < 600; ++round) {
    // Now and then a long outline, whose output spans several blocks.
    const bool tame = round % 50 == 49;
    const std::string outline = randomOutline(random, tame ? 6000 : random.below(80), tame);
    const PrintSettings settings = randomSettings(random);
    JobHost host;
    if (random.oneIn(4)) {
      host = hostOf(TargetCases[1 + random.below(std::size(TargetCases) - 1)]);
      if (host.plainScreen)
        host.screenColumn = 1 + static_cast<int>(random.below(host.screenWidth));
    }
    if (random.oneIn(2)) {
      host.readSize =
          [reads = testing::SeededRandom(static_cast<uint32_t>(round))](size_t size) mutable {
            return reads.oneIn(4) ? size : 1 + reads.below(400);
          };
    }
    if (random.oneIn(8)) host.writeFailsAt = {{random.below(200000), int16_t{61}}};
    if (tame && random.oneIn(2)) host.readFailsAt = {{random.below(outline.size()), int16_t{72}}};
    const JobResult general = printJob(outline, settings, host, false);
    // A long outline is read ahead past its first blocks: the same lines, and a failed read
    // in the same place.
    host.readsAhead = tame;
    const JobResult onePass = printJob(outline, settings, host, true);
    ASSERT_EQ(onePass.condition, general.condition) << "round " << round;
    ASSERT_EQ(onePass.headings, general.headings) << "round " << round;
    ASSERT_EQ(onePass.bytes, general.bytes) << "round " << round;
    headings += general.headings;
    conditions += general.condition.empty() ? 0 : 1;
  }
  // The rounds are meant to print much and to reach conditions often.
  EXPECT_GT(headings, 30000u);
  EXPECT_GT(conditions, 60u);
}

// A heading that a chunk cannot lay out in one pass, after others of the same chunk: the job's
// own steps show it, numbered on from the headings before it.
TEST(ChunkedJobTest, AHeadingLeftToTheJobIsNumberedOnFromTheOnesBefore) {
  const struct {
    const char* name;
    const char* unusual;  // the fifth heading's line
    TargetCase target;
  } cases[] = {
      {"a tab on the screen", ".00001 1  with\ta tab\r\n", TargetCases[2]},
      {"a line ended by 13 alone", ".00001 1  cut short\r", TargetCases[0]},
      {"a line ended by 13 alone on the screen", ".00001 1  cut short\r", TargetCases[2]},
  };
  for (const auto& c : cases) {
    std::string outline;
    for (int n = 1; n <= 12; ++n) outline += n == 5 ? c.unusual : ".00001 1  heading\r\n";
    PrintSettings settings;
    settings.chooseLabels();
    JobHost host = hostOf(c.target);
    const JobResult general = printJob(outline, settings, host, false);
    ChunkPlan plan;
    plan.workers = 2;
    plan.startWriterNow = true;
    host.chunks = plan;
    const JobResult inChunks = printJob(outline, settings, host, true);
    EXPECT_EQ(inChunks.condition, general.condition) << c.name;
    EXPECT_EQ(inChunks.bytes, general.bytes) << c.name;
    EXPECT_NE(general.bytes.find("E: "), std::string::npos) << c.name;
  }
}

// A long job whose outline cannot be read past a place (a bad sector, a file system that fails):
// the general steps, the one-pass path reading ahead and the job in chunks of their full size
// end after the same bytes, with the same report, wherever the place falls: in the first
// read, within a chunk, at a chunk's edge, in the bytes a chunk looks past its end, in a line
// or just after it.
TEST(ChunkedJobTest, ReadErrorEndsEveryPathAfterTheSameBytes) {
  std::string outline;
  for (int n = 0; outline.size() < 1700 * 1024; ++n) {
    const int level = n % 300 == 0 ? 1 : 2 + n % 5;
    outline += ".00001 " + std::to_string(level) + "  heading " + std::to_string(n) +
               std::string(static_cast<size_t>(n % 70), 'w') + "\r\n";
  }
  const ChunkPlan full;
  const size_t chunk = full.chunkBytes;
  const size_t lineStart = outline.find(".0", chunk + 50);
  const struct {
    const char* name;
    size_t at;
  } cases[] = {
      {"in the first read", 10},
      {"in the first chunk", 1000},
      {"at a chunk's edge", chunk},
      {"just before a chunk's edge", chunk - 1},
      {"in the bytes looked at past a chunk's end", chunk + full.lookBytes / 2},
      {"at a line's start", lineStart},
      {"just after a line's start", lineStart + 1},
      {"at a line's end", lineStart - 1},
      {"far on", 5 * chunk + 777},
  };
  PrintSettings settings;
  settings.chooseLabels();
  for (const TargetCase& target : {TargetCases[0], TargetCases[2]}) {
    for (const auto& c : cases) {
      const std::string name = std::string(target.name) + ", " + c.name;
      JobHost host = hostOf(target);
      host.readFailsAt = {{c.at, cond::DiskMediaError}};
      const JobResult general = printJob(outline, settings, host, false);
      ASSERT_EQ(general.condition.rfind("72 in ", 0), 0u) << name << ": " << general.condition;
      host.readsAhead = true;
      const JobResult onePass = printJob(outline, settings, host, true);
      EXPECT_EQ(onePass.condition, general.condition) << name << ", one pass";
      EXPECT_TRUE(onePass.bytes == general.bytes) << name << ", one pass";
      ChunkPlan plan;
      plan.workers = 3;
      plan.startWriterNow = true;
      host.chunks = plan;
      const JobResult inChunks = printJob(outline, settings, host, true);
      EXPECT_EQ(inChunks.condition, general.condition) << name << ", in chunks";
      EXPECT_TRUE(inChunks.bytes == general.bytes)
          << name << ", in chunks: " << inChunks.bytes.size() << " bytes, alone "
          << general.bytes.size();
    }
  }
}

// A job in chunks (the heading loop's, on several threads) against the general steps, with
// chunks small enough that lines of every kind meet their bounds: the same bytes (for the
// plain screen also where its cursor ends), and the same condition, named by the same operation: a
// write that fails behind the job is met where the general steps meet it, before any condition
// that comes after it in the job's bytes.
TEST(ChunkedJobTest, RandomOutlinesAndSettingsGiveTheGeneralBytes) {
  testing::SeededRandom random(20);
  TRACE_SEED(random);
  size_t chunked = 0;
  for (int round = 0; round < 600; ++round) {
    const bool tame = round % 4 == 3;
    const std::string outline = randomOutline(random, tame ? 600 : random.below(120), tame);
    const PrintSettings settings = randomSettings(random);
    // Every target: the plain screen takes chunks where its cursor stands in column 1.
    JobHost host = hostOf(TargetCases[random.below(std::size(TargetCases))]);
    if (host.target != "SCRN:" && random.oneIn(8)) {
      host.writeFailsAt = {{random.below(60000), int16_t{61}}};
    }
    if (random.oneIn(6)) host.readFailsAt = {{random.below(outline.size() + 1), int16_t{72}}};
    const JobResult general = printJob(outline, settings, host, false);
    ChunkPlan plan;
    plan.workers = 1 + static_cast<int>(random.below(3));
    plan.chunkBytes = 16 + random.below(random.oneIn(2) ? 300 : 5000);
    plan.lookBytes = 4 + random.below(random.oneIn(2) ? 40 : 600);
    plan.startWriterNow = true;
    host.chunks = plan;
    const JobResult inChunks = printJob(outline, settings, host, true);
    ASSERT_EQ(inChunks.condition, general.condition) << "round " << round;
    ASSERT_EQ(inChunks.bytes, general.bytes) << "round " << round;
    chunked += general.bytes.size() > plan.chunkBytes * 2 ? 1 : 0;
  }
  // Most rounds print past several chunks.
  EXPECT_GT(chunked, 200u);
}

}  // namespace
}  // namespace morvel
