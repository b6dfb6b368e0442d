/*
 * Checks how the reader turns raw bytes into lines, lines into headings, and file names into an
 * opened file or a condition. Bytes go into an in-memory file system, and what the reader gives is
 * compared with a table or with linesByTheRules, a plain model of the line rules. LineRules holds
 * that model to the same table, so the word scan test can rely on it for inputs no table lists.
 * Read size, reading ahead and failure offset are set on the file system before open, because open
 * itself already reads. Conditions arrive as ErrorCondition, caught directly or turned into a
 * number by conditionOf, where 0 means none.
 */
#include "outline/outline_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error_condition.h"
#include "support/condition_of.h"
#include "support/line_rules.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"

namespace morvel {
namespace {

using morvel::testing::conditionOf;

using testing::linesByTheRules;
using testing::MemoryFileSystem;
using testing::MemoryPrinterPorts;

// Every line `readLine` gives until `atEnd`.
std::vector<std::string> allLines(FileSystem& files) {
  MemoryPrinterPorts ports({true, true, true});
  OutlineReader reader(files, ports);
  // The bare name T is looked up on drive 0, so a caller must have added the file there under that
  // name.
  reader.open("T");
  std::vector<std::string> lines;
  while (!reader.atEnd()) lines.push_back(reader.readLine());
  // An empty line is a valid result, so reading on after the end has to raise a condition instead
  // of returning one.
  EXPECT_EQ(testing::conditionOf([&] { reader.readLine(); }), cond::InputPastEnd)
      << "readLine past the end";
  return lines;
}

// Keeps bytes 32 to 126 and writes the others as decimal numbers, so "A\r" becomes A<13>. The loop
// variable is unsigned because a signed char would turn byte 0xff into <-1> instead of <255>.
std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "<" + std::to_string(c) + ">";
    }
  }
  return out;
}

// The brackets make line borders comparable: no lines give an empty string, one empty line gives
// [], and "A" followed by an empty line gives [A][]. This holds as long as the input has no
// brackets of its own.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "[" + printable(line) + "]";
  return out;
}

// One input and the lines it must give. An empty list means atEnd is true at once, which differs
// from a list holding one empty line.
struct LineCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> lines;
};

std::string xs(size_t n) { return std::string(n, 'x'); }

std::vector<LineCase> lineCases() {
  using namespace std::string_literals;
  // These 300 bytes hold no CR, so the 255-byte limit alone divides them: 85 groups of three fill
  // the first line exactly and 45 bytes remain.
  std::string loneLineFeeds;
  for (int i = 0; i < 100; ++i) loneLineFeeds += "ab\n";
  // Eleven of the 255 x's, those at i = 0, 25, up to 250, get a NUL in front. The input is 266
  // bytes long but must still give one full line of 255, because dropped NULs do not use up the
  // limit.
  std::string nulsInLongLine;
  for (int i = 0; i < 255; ++i) nulsInLongLine += (i % 25 == 0) ? "\0x"s : "x"s;
  // Inputs with a NUL need the s suffix, since a plain literal would end at the first one. Byte 26
  // is written \032 before "CD" because \x1a would take the letters in as further hex digits. A
  // line is cut as soon as it has 255 bytes, before the next byte is looked at, so a CR LF right
  // behind it ends a second, empty line. The cut also forgets a preceding LF: after 254 x's and a
  // LF, the CR ends an empty line instead of joining the text.
  return {
      {"CR LF ends lines", "A\r\nB\r\n", {"A", "B"}},
      {"lone CR", "A\rB", {"A", "B"}},
      {"CR CR gives an empty line", "A\r\rB\r", {"A", "", "B"}},
      {"CR then end of data", "A\r", {"A"}},
      {"lone LFs stay in the line", "A\n\nB", {"A\n\nB"}},
      {"LFs at the end of data stay", "A\n", {"A\n"}},
      {"CR after LFs is part of the line", "A\n\rB\r\n", {"A\n\rB"}},
      {"only the first CR after LFs", "A\n\r\rB", {"A\n\r", "B"}},
      {"LF CR LF", "A\n\r\nB\r\n", {"A\n\r\nB"}},
      {"NUL dropped anywhere", "\0A\0B\0\r\nC\0"s, {"AB", "C"}},
      {"NUL between CR and LF", "A\r\0\0\nB"s, {"A", "B"}},
      {"NUL between LF and CR", "A\n\0\rB\r\n"s, {"A\n\rB"}},
      {"NULs only", "\0\0\0"s, {""}},
      {"NUL before the mark", "\0\x1a"s, {""}},
      {"26 mid-line ends everything", "AB\032CD\r\nEF\r\n", {"AB"}},
      {"26 after a line end", "A\r\n\032.B\r\n", {"A"}},
      {"26 after CR stays", "A\r\x1a\nB", {"A"}},
      {"empty data", "", {}},
      {"mark alone", "\x1a", {}},
      {"255 bytes then CR LF", xs(255) + "\r\n", {xs(255), ""}},
      {"255 bytes then CR LF then more", xs(255) + "\r\nB\r\n", {xs(255), "", "B"}},
      {"300 bytes", xs(300) + "\r\n", {xs(255), xs(45)}},
      {"cut after a LF", xs(254) + "\n\rB\r\n", {xs(254) + "\n", "", "B"}},
      {"cut before a LF", xs(255) + "\n\nB", {xs(255), "\n\nB"}},
      {"no line ends", xs(600), {xs(255), xs(255), xs(90)}},
      {"lone LF lines", loneLineFeeds, {loneLineFeeds.substr(0, 255), loneLineFeeds.substr(255)}},
      {"NULs do not count", nulsInLongLine + "\r\n", {xs(255), ""}},
      {"high bytes", "\x80\xff\x1b\x7f\r\n", {"\x80\xff\x1b\x7f"}},
  };
}

TEST(OutlineReaderTest, LineRules) {
  for (const LineCase& c : lineCases()) {
    MemoryFileSystem files;
    files.addFile(0, "T", c.bytes);
    EXPECT_EQ(joined(allLines(files)), joined(c.lines)) << c.label;
    // The plain model that the random tests and the fuzz target trust follows the same table.
    EXPECT_EQ(joined(linesByTheRules(c.bytes)), joined(c.lines)) << c.label << ", the model";
  }
}

// The same rules when the host hands out one byte, or three, per read.
TEST(OutlineReaderTest, LineRulesAcrossEveryReadBoundary) {
  for (size_t chunk : {1, 3}) {
    for (const LineCase& c : lineCases()) {
      MemoryFileSystem files;
      files.addFile(0, "T", c.bytes);
      // The requested size is ignored. With one byte per read, pairs such as CR LF are always
      // split, so what the reader remembers about the previous byte must survive a refill.
      files.readSize = [chunk](size_t) { return chunk; };
      EXPECT_EQ(joined(allLines(files)), joined(c.lines)) << c.label << ", reads of " << chunk;
    }
  }
}

// The reader scans ordinary text eight bytes at a time; wherever a byte that the rules look at
// stands in or after such a word, and wherever a read ends, the lines are those of the plain
// bytewise reading.
TEST(OutlineReaderTest, WordScanStopsWhereTheBytewiseRulesDo) {
  using namespace std::string_literals;
  // The bytes and pairs that the line rules act on. The second list holds bytes that stay ordinary
  // text although they lie close in value: controls just below the blank, and bytes with the top
  // bit set.
  const std::string stoppers[] = {"\r"s, "\n"s, "\0"s, "\x1a"s, "\r\n"s, "\n\r"s};
  const std::string others[] = {"\t"s, "\x1f"s, "\x7f"s, "\x80"s, "\xff"s, " "s};
  // Runs of every length around a word, and around the 255-byte cut.
  for (size_t run = 0; run <= 262; run = run == 40 ? 250 : run + 1) {
    for (const std::string& stop : stoppers) {
      for (const std::string& other : others) {
        // The stopper stands at index run + 1 + run % 9, so its distance from the other byte
        // varies from one to nine. Run 252 puts it at 253, inside the first line, and run 253 puts
        // it at 255, the first byte after the cut.
        std::string bytes = std::string(run, 'a') + other + xs(run % 9) + stop + "tail" + other;
        // 4096 exceeds the longest input, which stays below 300 bytes. Reads of 7 are shorter than
        // a word, so any eight neighbouring bytes span a read border.
        for (size_t chunk : {size_t{4096}, size_t{7}}) {
          MemoryFileSystem files;
          files.addFile(0, "T", bytes);
          files.readSize = [chunk](size_t) { return chunk; };
          ASSERT_EQ(joined(allLines(files)), joined(linesByTheRules(bytes)))
              << printable(bytes) << ", reads of " << chunk;
        }
      }
    }
  }
}

// A file bigger than the reader's buffer: lines that straddle its blocks come out whole.
TEST(OutlineReaderTest, LargeFileReadsInConstantBlocks) {
  using namespace std::string_literals;
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; bytes.size() < 300000; ++i) {
    // The longest line stays far below 255 bytes, so none is cut and each expected line equals the
    // text written here.
    std::string line = ".00001" + std::to_string(i % 10) + "  heading " + std::to_string(i);
    line.append(static_cast<size_t>(i % 37), 'y');
    // Every third line end carries a NUL between CR and LF. It must vanish without making the LF
    // the start of the next line, also when a block border falls between them.
    bytes += line + (i % 3 == 0 ? "\r\0\n"s : "\r\n"s);
    expected.push_back(line);
  }
  MemoryFileSystem files;
  files.addFile(0, "T", bytes);
  EXPECT_EQ(joined(allLines(files)), joined(expected));
}

// Past its first blocks a long outline is read ahead on a thread: the same lines, and a read
// that fails raises its condition after the same lines, wherever it fails.
TEST(OutlineReaderTest, LongOutlineReadAheadGivesTheSameLinesAndFailures) {
  using namespace std::string_literals;
  std::string bytes;
  for (int i = 0; bytes.size() < 1500000; ++i) {
    bytes += ".00001" + std::to_string(i % 10) + "  heading " + std::to_string(i);
    bytes.append(static_cast<size_t>(i % 41), 'y');
    bytes += i % 5 == 0 ? "\r\0\n"s : "\r\n"s;
  }
  // The lines read until the end or a condition, and that condition (0: none).
  auto readAll = [&bytes](bool ahead, std::optional<size_t> failAt) {
    MemoryFileSystem files;
    // Each run builds its own file system and reader, so a failure or a read-ahead in one cannot
    // affect the next.
    files.addFile(0, "T", bytes);
    files.readsAhead = ahead;
    if (failAt) files.readFailsAt = {*failAt, cond::DiskMediaError};
    MemoryPrinterPorts ports({true, true, true});
    OutlineReader reader(files, ports);
    // Open stands outside conditionOf, so a condition raised here would leave readAll. The lowest
    // failure offset used is 262144, well behind the first bytes.
    reader.open("T");
    std::vector<std::string> lines;
    // The lines are collected by reference, so those read before a condition are still there to
    // compare.
    const int code = conditionOf([&] {
      while (!reader.atEnd()) lines.push_back(reader.readLine());
    });
    return std::make_pair(lines, code);
  };
  const auto whole = readAll(false, std::nullopt);
  EXPECT_EQ(readAll(true, std::nullopt), whole);
  // The offsets include an exact multiple of 65536 and a point three bytes before the end, where
  // almost everything has been read before the failure.
  for (size_t failAt : {size_t{300000}, size_t{4 * 65536}, size_t{1000001}, bytes.size() - 3}) {
    const auto inTurn = readAll(false, failAt);
    // Without this check two runs that both missed the failure would compare equal and the test
    // would prove nothing.
    EXPECT_EQ(inTurn.second, cond::DiskMediaError) << "failing at " << failAt;
    EXPECT_EQ(readAll(true, failAt), inTurn) << "failing at " << failAt;
  }
}

struct HeadingCase {
  std::string line;
  int level;  // -1: condition 5
  std::string text;
};

TEST(OutlineReaderTest, HeadingLines) {
  // The level is read from the bytes at index 6 and 7, and the text starts after the first two
  // blanks in a row, or right after the point if there are none. In ".ABCDE12  Summary" the field
  // is "12" and the text starts at index 10. The two are found independently: ".ABCD  3  Summary"
  // has level 3, but its text is "3  Summary".
  static const HeadingCase Cases[] = {
      {".ABCDE 1  Introduction", 1, "Introduction"},
      {".ABCDE12  Summary", 12, "Summary"},
      {".ABCDE 1 Introduction", 1, "ABCDE 1 Introduction"},
      {".ABCD  3  Summary", 3, "3  Summary"},
      {".ABCDE 1  ", 1, ""},
      {".", 0, ""},
      {".ABC", 0, "ABC"},
      {".ABCDE-1  Summary", -1, ""},
      {".ABCDE", 0, "ABCDE"},
      {".ABCDE7", 7, "ABCDE7"},  // the field is byte 7 alone
      {".ABCDE-", 0, "ABCDE-"},
      {".ABCDE 9X  x", 9, "x"},
      {".ABCDE99  deep", 99, "deep"},  // beyond level 20 it is still read
      {".ABCDE21  deep", 21, "deep"},
      {".ABCDE.5  half", 1, "half"},  // the rule's rounding
      {".ABCDE&7  octal", 7, "octal"},
      {".ABCDE-0  zero", 0, "zero"},
      {".  ABCDE 2", 0, "ABCDE 2"},  // separator before the level field, which is "DE"
      {".ABCDE 2   three", 2, " three"},
      {".ABCDE\n4  t", 4, "t"},  // a line feed inside the field is skipped
  };
  for (const HeadingCase& c : Cases) {
    MemoryFileSystem files;
    files.addFile(0, "T.TLO", c.line + "\r\n.ABCDE 1  next\r\n");
    MemoryPrinterPorts ports({true, true, true});
    OutlineReader reader(files, ports);
    reader.open("T.TLO");
    HeadingRecord heading;
    try {
      ASSERT_TRUE(reader.nextHeading(heading)) << "line [" << c.line << "]";
      EXPECT_EQ(heading.level, c.level) << "line [" << c.line << "]";
      EXPECT_EQ(heading.text, c.text) << "line [" << c.line << "]";
      // A second heading shows that the first call consumed exactly one line, whatever its field
      // or text looked like.
      ASSERT_TRUE(reader.nextHeading(heading)) << "after [" << c.line << "]";
      EXPECT_EQ(heading.text, "next");
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(c.level, -1) << "line [" << c.line << "] raised " << e.code();
      EXPECT_EQ(e.code(), cond::IllegalFunctionCall);
      EXPECT_STREQ(e.operation(), "OutlineReader.nextHeading");
    }
  }
}

// How many headings an outline yields before its end.
struct OutlineEndCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> texts;
};

TEST(OutlineReaderTest, EndOfOutline) {
  // The prefix has 10 bytes, so this line is exactly 255 long and is cut before whatever follows.
  // A CR LF then yields an empty line, which ends the outline, while a tail that begins with a
  // point counts as a heading of its own.
  const std::string full = ".ABCDE 1  " + xs(245);
  const OutlineEndCase Cases[] = {
      {"empty file", "", {}},
      {"first line without a point", "x\r\n.ABCDE 1  A\r\n", {}},
      {"empty first line", "\r\n.ABCDE 1  A\r\n", {}},
      {"mark first", "\x1a.ABCDE 1  A\r\n", {}},
      {"a plain line ends it", ".ABCDE 1  A\r\nplain\r\n.ABCDE 1  B\r\n", {"A"}},
      {"no final line end", ".ABCDE 1  A\r\n.ABCDE 1  B", {"A", "B"}},
      {"mark mid-heading", ".ABCDE 1  A\r\n.ABCDE 1  B\x1a.ABCDE 1  C\r\n", {"A", "B"}},
      {"255-byte heading", full + "\r\n.ABCDE 1  B\r\n", {xs(245)}},
      {"300-byte heading, plain tail", full + xs(45) + "\r\n.ABCDE 1  B\r\n", {xs(245)}},
      {"long heading, tail a heading", full + ".ABCDE 2  tail\r\n", {xs(245), "tail"}},
  };
  for (const OutlineEndCase& c : Cases) {
    MemoryFileSystem files;
    files.addFile(0, "T.TLO", c.bytes);
    MemoryPrinterPorts ports({true, true, true});
    OutlineReader reader(files, ports);
    reader.open("T.TLO");
    std::vector<std::string> texts;
    // The loop below stops at ten headings, more than any case expects, so a reader that never
    // reports the end fails the comparison instead of hanging.
    HeadingRecord heading;
    while (texts.size() < 10 && reader.nextHeading(heading)) texts.push_back(heading.text);
    EXPECT_EQ(joined(texts), joined(c.texts)) << c.label;
  }
}

TEST(OutlineReaderTest, HeadingTextKeepsItsStorage) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += ".00001 1  heading text " + xs(i % 200) + "\r\n";
  MemoryFileSystem files;
  files.addFile(0, "T.TLO", bytes);
  MemoryPrinterPorts ports({true, true, true});
  OutlineReader reader(files, ports);
  reader.open("T.TLO");
  HeadingRecord heading;
  // 254 is the longest text possible, a full line without its point. Reserving comes before taking
  // the pointer, because it may move the storage; afterwards a changed pointer means the reader
  // replaced the string instead of filling it.
  heading.text.reserve(254);
  const char* storage = heading.text.data();
  int count = 0;
  while (reader.nextHeading(heading)) {
    ++count;
    ASSERT_EQ(heading.text.data(), storage) << "heading " << count;
  }
  EXPECT_EQ(count, 1000);
}

struct OpenCase {
  std::string name;
  // Whether LPT1, LPT2 and LPT3 exist, in that order.
  std::array<bool, 3> ports;
  int code;  // 0: opened
};

TEST(OutlineReaderTest, OpenByName) {
  // Several rows differ in one detail to pin down which check decides: LPT1 gives 54 when its port
  // exists and 68 when it does not, and 64 characters after COM1: give 68 where 65 give 64.
  const OpenCase Cases[] = {
      {"A:X.TLO", {true, true, true}, 0},
      {"a:x.tlo", {true, true, true}, 0},
      {"@:HERE.TLO", {true, true, true}, 0},
      {"HERE.TLO", {true, true, true}, 0},
      {"B:X.TLO", {true, true, true}, 71},
      {"A:MISSING.TLO", {true, true, true}, 53},
      {"A:", {true, true, true}, 52},
      {"ABCDEFGHI.TLO", {true, true, true}, 52},
      {"ABCDEFGHIJKLM.TLO", {true, true, true}, 0},
      {"Z:X.TLO", {true, true, true}, 52},
      {":X.TLO", {true, true, true}, 52},
      {"PRN:", {true, true, true}, 52},
      {"KYBD:.TLO", {true, true, true}, 52},
      {"KYBD:", {true, true, true}, 0},
      {"SCRN:", {true, true, true}, 54},
      {"lpt1:X.TLO", {true, true, true}, 54},
      {"lpt1:X.TLO", {false, true, true}, 68},
      {"LPT2:", {true, false, true}, 68},
      {"LPT3:", {true, true, false}, 68},
      {"LPT3:", {false, false, true}, 54},
      {"LPT1:ABCDEFGHI.TLO", {false, true, true}, 52},  // the name rules come first
      {"CAS1:", {true, true, true}, 68},
      {"COM1:X.TLO", {true, true, true}, 68},
      {"COM2:", {true, true, true}, 68},
      {"COM1:" + xs(64), {true, true, true}, 68},
      {"COM1:" + xs(65), {true, true, true}, 64},
  };
  for (const OpenCase& c : Cases) {
    MemoryFileSystem files;
    files.addFile(1, "X.TLO", ".ABCDE 1  A\r\n");
    files.addFile(0, "HERE.TLO", ".ABCDE 1  A\r\n");
    // Matches "ABCDEFGHIJKLM.TLO": the first eight letters become the name, the next three the
    // extension, and the rest is dropped.
    files.addFile(0, "ABCDEFGH.IJK", ".ABCDE 1  A\r\n");
    MemoryPrinterPorts ports(c.ports);
    OutlineReader reader(files, ports);
    reader.open("HERE.TLO");  // a failed open must not leave this one open either
    try {
      reader.open(c.name);
      EXPECT_EQ(c.code, 0) << c.name << " was opened";
      EXPECT_TRUE(reader.isOpen()) << c.name;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), c.code) << c.name;
      EXPECT_STREQ(e.operation(), "OutlineReader.open") << c.name;
      EXPECT_FALSE(reader.isOpen()) << c.name;
      EXPECT_FALSE(reader.openedOutline().open) << c.name;
      EXPECT_FALSE(reader.openedOutline().identity.valid) << c.name;
    }
  }
}

TEST(OutlineReaderTest, OpenedFileAndIdentity) {
  MemoryFileSystem files;
  files.addFile(1, "X.TLO", ".ABCDE 1  A\r\n");
  files.addLink(1, "Y.TLO", "X.TLO");
  // Same bytes as X.TLO but a separate file, so identity cannot come from comparing contents, just
  // as the link shows that it does not come from the name.
  files.addFile(1, "Z.TLO", ".ABCDE 1  A\r\n");
  MemoryPrinterPorts ports({true, true, true});
  OutlineReader reader(files, ports);
  reader.open("a:x.tlo");
  EXPECT_TRUE(reader.openedOutline().open);
  EXPECT_EQ(reader.openedOutline().file.drive, 1);
  // The name is held as eight characters padded with blanks plus three for the extension, without
  // the point and in the case typed. The length is passed because the array is not read as a
  // terminated string.
  EXPECT_EQ(std::string(reader.openedOutline().file.name.data(), 11), "x       tlo");
  FileIdentity x = reader.openedOutline().identity;
  reader.open("A:Y.TLO");
  EXPECT_TRUE(reader.openedOutline().identity.sameFileAs(x));
  reader.open("A:Z.TLO");
  EXPECT_FALSE(reader.openedOutline().identity.sameFileAs(x));
  reader.open("KYBD:");
  EXPECT_EQ(reader.openedOutline().file.device, Device::Keyboard);
  EXPECT_FALSE(reader.openedOutline().identity.valid);
  reader.close();
  EXPECT_FALSE(reader.isOpen());
  EXPECT_FALSE(reader.openedOutline().open);
  EXPECT_FALSE(reader.openedOutline().identity.valid);
  reader.close();  // closing a closed reader does nothing
  EXPECT_FALSE(reader.isOpen());
}

// The keyboard opens without a condition, and the refusal comes with the first end test, directly
// or through nextHeading. It does not close the reader.
TEST(OutlineReaderTest, KeyboardFailsItsFirstEndTest) {
  MemoryFileSystem files;
  MemoryPrinterPorts ports({true, true, true});
  OutlineReader reader(files, ports);
  reader.open("kybd:");
  EXPECT_EQ(conditionOf([&] { reader.atEnd(); }), cond::IllegalFunctionCall);
  HeadingRecord heading;
  EXPECT_EQ(conditionOf([&] { reader.nextHeading(heading); }), cond::IllegalFunctionCall);
  EXPECT_TRUE(reader.isOpen());
}

TEST(OutlineReaderTest, ClosedReaderRefusesToRead) {
  MemoryFileSystem files;
  MemoryPrinterPorts ports({true, true, true});
  OutlineReader reader(files, ports);
  HeadingRecord heading;
  EXPECT_EQ(conditionOf([&] { reader.atEnd(); }), cond::BadFileNumber);
  EXPECT_EQ(conditionOf([&] { reader.readLine(); }), cond::BadFileNumber);
  EXPECT_EQ(conditionOf([&] { reader.nextHeading(heading); }), cond::BadFileNumber);
}

TEST(OutlineReaderTest, DiskFailures) {
  std::string bytes;
  // Each line has 19 bytes, which the heading count at the end relies on.
  for (int i = 0; i < 100; ++i) bytes += ".ABCDE 1  heading\r\n";
  struct FailureCase {
    size_t at;
    int16_t code;
    // A failure at offset 0 already shows in open, because open reads the first bytes; one at 1000
    // must wait until the headings before it are delivered.
    bool failsInOpen;
  };
  static const FailureCase Cases[] = {
      {0, cond::DiskNotReady, true},     {0, cond::DiskMediaError, true},
      {0, cond::PermissionDenied, true}, {1000, cond::DiskMediaError, false},
      {1000, cond::DiskNotReady, false},
  };
  for (const FailureCase& c : Cases) {
    MemoryFileSystem files;
    files.addFile(0, "T.TLO", bytes);
    files.readFailsAt = {c.at, c.code};
    MemoryPrinterPorts ports({true, true, true});
    OutlineReader reader(files, ports);
    int opened = conditionOf([&] { reader.open("T.TLO"); });
    if (c.failsInOpen) {
      EXPECT_EQ(opened, c.code) << "at " << c.at;
      EXPECT_FALSE(reader.isOpen());
      continue;
    }
    ASSERT_EQ(opened, 0);
    HeadingRecord heading;
    size_t headings = 0;
    int code = conditionOf([&] {
      while (reader.nextHeading(heading)) ++headings;
    });
    EXPECT_EQ(code, c.code) << "at " << c.at;
    // 1000 / 19 is 52: those headings end at byte 988, and the failure falls inside the 53rd,
    // which must not be delivered in part.
    EXPECT_EQ(headings, c.at / 19) << "whole headings before the failure";
    EXPECT_TRUE(reader.isOpen()) << "left open for the job cycle to close";
  }
}

}  // namespace
}  // namespace morvel
