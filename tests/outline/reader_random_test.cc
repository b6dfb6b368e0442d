// Random input of every kind: the reader and the name rules must give a result or a
// condition, never a crash. Seeds are fixed, so every run sees the same input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "base/text_to_integer.h"
#include "outline/file_name.h"
#include "outline/heading_parse.h"
#include "outline/outline_reader.h"
#include "support/line_rules.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

// The outline as the reader's file, handed out in reads of random sizes, so that lines straddle
// reads everywhere.
void serveInRandomReads(testing::MemoryFileSystem& files, const std::string& bytes, uint32_t seed) {
  files.addFile(0, "X", bytes);
  files.readSize = [random = testing::SeededRandom(seed)](size_t size) mutable {
    return random.below(4) == 0 ? size : 1 + random.below(300);
  };
}

std::string randomOutline(testing::SeededRandom& random, size_t length) {
  static constexpr char Rich[] = "\0\0\n\n\n\r\r\r\x1a..   1-&x";
  std::string bytes;
  while (bytes.size() < length) {
    switch (random.below(4)) {
      case 0:
        bytes.push_back(static_cast<char>(random.below(256)));
        break;
      case 1:
        bytes.push_back(random.pick(std::string_view(Rich, sizeof Rich - 1)));
        break;
      case 2: {
        // One draw after the other: the order of operands of + is the compiler's choice, and the
        // same seed must give the same bytes with every compiler.
        const bool negative = random.below(4) == 0;
        const size_t level = random.below(30);
        bytes += std::string(negative ? ".ABCDE-" : ".ABCDE") + std::to_string(level) + "  text";
        break;
      }
      default:
        bytes.append(random.below(300), 'y');
        break;
    }
  }
  // Mostly without the mark, so that the whole file is read.
  if (random.below(3) != 0) std::replace(bytes.begin(), bytes.end(), '\x1a', 'z');
  return bytes;
}

TEST(ReaderRandomTest, LinesMatchTheRulesOverRandomBytes) {
  testing::SeededRandom random(20261222);
  TRACE_SEED(random);
  for (int round = 0; round < 1500; ++round) {
    size_t length = round % 100 == 99 ? 150000 + random.below(100000) : random.below(2000);
    std::string bytes = randomOutline(random, length);
    testing::MemoryFileSystem files;
    serveInRandomReads(files, bytes, static_cast<uint32_t>(round));
    testing::MemoryPrinterPorts ports(0);
    OutlineReader reader(files, ports);
    reader.open("X");
    std::vector<std::string> lines;
    while (!reader.atEnd()) lines.push_back(reader.readLine());
    std::vector<std::string> expected = testing::linesByTheRules(bytes);
    ASSERT_EQ(lines.size(), expected.size()) << "round " << round;
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i], expected[i]) << "round " << round << ", line " << i;
    }
  }
}

// A job read in chunks begins each at a line that begins for certain: the lines read from there
// must be the lines read from the start, from some line on.
TEST(ReaderRandomTest, LinesFromACertainLineStartAreTheLastLinesFromTheStart) {
  testing::SeededRandom random(20261226);
  TRACE_SEED(random);
  size_t starts = 0;
  for (int round = 0; round < 400; ++round) {
    // Line ends 13 10 everywhere, also right after the bytes that make them no certain start.
    std::string bytes = randomOutline(random, random.below(1500));
    static const std::string_view Ends[] = {
        "\r\n", "\r\n", "\n\r\n", {"\n\0\r\n", 4}, {"\n\0\0\r\n", 5}};
    for (size_t ends = bytes.size() / 40; ends > 0; --ends) {
      const size_t at = random.below(bytes.size() + 1);
      bytes.insert(at, Ends[random.below(std::size(Ends))]);
    }
    const std::vector<std::string> all = testing::linesByTheRules(bytes);
    const size_t mark = std::min(bytes.find('\x1a'), bytes.size());
    for (size_t at = findCertainLineStart(bytes.data(), 3, mark); at <= mark;
         at = findCertainLineStart(bytes.data(), at + 1, mark)) {
      const std::vector<std::string> rest = testing::linesByTheRules(bytes.substr(at));
      ASSERT_LE(rest.size(), all.size()) << "round " << round << ", at " << at;
      ASSERT_TRUE(std::equal(rest.begin(), rest.end(), all.end() - rest.size()))
          << "round " << round << ", at " << at;
      ++starts;
    }
  }
  EXPECT_GT(starts, 2000u);
}

TEST(ReaderRandomTest, HeadingsOverRandomBytes) {
  testing::SeededRandom random(7);
  TRACE_SEED(random);
  size_t headings = 0, refusals = 0;
  for (int round = 0; round < 1500; ++round) {
    // Lines that mostly begin with a point, so that outlines run on for a while.
    std::string bytes;
    for (size_t lines = random.below(40); lines > 0; --lines) {
      if (random.below(10) != 0) bytes.push_back('.');
      bytes += randomOutline(random, random.below(60));
      bytes += random.below(2) ? "\r\n" : "\r";
    }
    testing::MemoryFileSystem files;
    serveInRandomReads(files, bytes, static_cast<uint32_t>(round));
    testing::MemoryPrinterPorts ports(0);
    OutlineReader reader(files, ports);
    reader.open("X");
    std::vector<std::string> lines = testing::linesByTheRules(bytes);
    HeadingRecord heading;
    size_t line = 0;
    try {
      while (reader.nextHeading(heading)) {
        ASSERT_LT(line, lines.size()) << "round " << round;
        const std::string& from = lines[line++];
        ++headings;
        ASSERT_EQ(from[0], '.') << "round " << round;
        EXPECT_GE(heading.level, 0) << "round " << round;
        EXPECT_LE(heading.level, 99) << "round " << round;
        EXPECT_LE(heading.text.size(), 254u) << "round " << round;
        EXPECT_TRUE(
            from.size() > heading.text.size() &&
            from.compare(from.size() - heading.text.size(), std::string::npos, heading.text) == 0)
            << "round " << round << ": text is not the end of its line";
      }
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::IllegalFunctionCall) << "round " << round;
      ++refusals;
      ASSERT_LT(line, lines.size()) << "round " << round;
      const std::string& from = lines[line];
      EXPECT_TRUE(from.size() > 6 && textToInteger(from.substr(6, 2)) < 0) << "round " << round;
    }
  }
  // The input is meant to reach both outcomes often.
  EXPECT_GT(headings, 1500u);
  EXPECT_GT(refusals, 20u) << "headings " << headings;
}

TEST(ReaderRandomTest, NamesOverRandomTexts) {
  testing::SeededRandom random(1234);
  TRACE_SEED(random);
  static constexpr std::string_view Alphabet =
      "abcdeXYZ@:::....//  \x01\x1f\x7f\x80\xe9\xffKYBDSCRNCOMLPT123";
  for (int round = 0; round < 100000; ++round) {
    std::string name;
    size_t length = random.below(10) == 0 ? 60 + random.below(196) : random.below(16);
    while (name.size() < length) name.push_back(random.pick(Alphabet));
    try {
      FileSpec denoted = parseFileName(name, "test");
      if (denoted.isDevice()) continue;
      ASSERT_GE(denoted.drive, 0) << "name [" << name << "]";
      ASSERT_LE(denoted.drive, 25) << "name [" << name << "]";
      std::string host = hostFileName(denoted, "test");
      EXPECT_FALSE(host.empty() || host == "." || host == ".." ||
                   host.find('/') != std::string::npos)
          << "name [" << name << "] gave host [" << host << "]";
    } catch (const ErrorCondition& e) {
      EXPECT_TRUE(e.code() == cond::BadFileNumber || e.code() == cond::BadFileName)
          << "name [" << name << "] raised " << e.code();
    }
  }
}

// A plain 8.3 name comes back as its host name, whatever the letters.
TEST(ReaderRandomTest, PlainNamesComeBackWhole) {
  testing::SeededRandom random(55);
  TRACE_SEED(random);
  static constexpr std::string_view Letters = "abcXYZ019_-~";
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    for (size_t i = 1 + random.below(8); i > 0; --i) name.push_back(random.pick(Letters));
    if (random.below(2)) {
      name.push_back('.');
      for (size_t i = 1 + random.below(3); i > 0; --i) name.push_back(random.pick(Letters));
    }
    EXPECT_EQ(hostFileName(parseFileName(name, "test"), "test"), name);
  }
}

}  // namespace
}  // namespace morvel
