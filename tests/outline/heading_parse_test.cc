// The runs of common headings taken at once, with the search of any machine and the wide one,
// against a plain byte-by-byte reading of the line rules, over lines whose ends and stray bytes
// fall at every place of the searches' pieces, cut anywhere, with line ends in the slack.
#include "outline/heading_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/seeded_random.h"

namespace morvel {
namespace {

// The line rules for a line read as it stands, one byte at a time: its length up to 13 10
// within the bytes at hand and within 254 bytes, 0 where a 0, 10 or 26 comes first or none
// ends it so.
size_t plainLength(std::string_view bytes) {
  for (size_t at = 0; at < std::min(bytes.size(), MaxLineBytes); ++at) {
    const char c = bytes[at];
    if (c == '\r') return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? at : 0;
    if (c == 0 || c == '\n' || c == EndMark) return 0;
  }
  return 0;
}

// The common headings of `bytes` up to `most`, by the plain reading and headingText.
std::vector<TakenHeading> plainRun(std::string_view bytes, size_t most) {
  std::vector<TakenHeading> run;
  size_t at = 0;
  while (run.size() < most && at < bytes.size() && bytes[at] == '.') {
    const size_t length = plainLength(bytes.substr(at));
    const std::string_view line = bytes.substr(at, length);
    const int level = commonHeadingLevel(line);
    if (level < 0) break;
    at += length + 2;
    run.push_back(TakenHeading{bytes.data() + at, headingText(line), static_cast<int16_t>(level)});
  }
  return run;
}

std::string randomLine(testing::SeededRandom& random) {
  // Mostly lines of the common form, their text of any length up to past the cut.
  std::string line = random.oneIn(20) ? "." : ".00001";
  if (line.size() > 1) line += random.oneIn(10) ? "12" : " 3";
  line += random.oneIn(8) ? " " : "  ";
  const size_t text = random.oneIn(4) ? random.below(260) : 40 + random.below(40);
  static const char Others[] = {0, '\n', EndMark, '\r', 1, 9, 27, 31, ' ', 127};
  for (size_t n = 0; n < text; ++n) {
    char c = static_cast<char>('a' + random.below(26));
    if (random.oneIn(60)) c = Others[random.below(std::size(Others))];
    if (random.oneIn(40)) c = static_cast<char>(128 + random.below(128));
    line.push_back(c);
  }
  if (!random.oneIn(50)) line += random.oneIn(30) ? "\r" : "\r\n";
  return line;
}

TEST(TakeCommonHeadings, BothSearchesReadRunsAsThePlainRules) {
  testing::SeededRandom random(30);
  TRACE_SEED(random);
  size_t headings = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const size_t lines = 1 + random.below(12);
    for (size_t n = 0; n < lines; ++n) bytes += randomLine(random);
    // The bytes at hand end anywhere; past them, the slack holds line ends that must never be
    // taken for a line's own.
    const size_t left = random.oneIn(3) ? random.below(bytes.size() + 1) : bytes.size();
    std::string block = bytes.substr(0, left);
    for (size_t n = 0; n < TextSlack; ++n) block.push_back(n % 2 == 0 ? '\r' : '\n');
    const size_t most = 1 + random.below(MostTakenAtOnce);

    const std::vector<TakenHeading> expected = plainRun(std::string_view(block.data(), left), most);
    headings += expected.size();
    auto expectRun = [&](const char* search, const TakenHeading* run, size_t count) {
      ASSERT_EQ(count, expected.size()) << search << ", round " << round;
      for (size_t n = 0; n < count; ++n) {
        EXPECT_EQ(run[n].next, expected[n].next) << search << ", round " << round << ", " << n;
        EXPECT_EQ(run[n].level, expected[n].level) << search << ", round " << round << ", " << n;
        EXPECT_EQ(run[n].text.data(), expected[n].text.data()) << search << ", round " << round;
        EXPECT_EQ(run[n].text.size(), expected[n].text.size()) << search << ", round " << round;
      }
    };
    std::vector<TakenHeading> run(MostTakenAtOnce);
    expectRun("pieces", run.data(),
              takeCommonHeadingsInPieces(block.data(), left, most, run.data()));
    size_t count = 0;
    if (takeCommonHeadingsWide(block.data(), left, most, run.data(), count)) {
      expectRun("wide", run.data(), count);
    }
    expectRun("chosen", run.data(), takeCommonHeadings(block.data(), left, most, run.data()));
  }
  // Most rounds take headings, and often several.
  EXPECT_GT(headings, 3000u);
}

}  // namespace
}  // namespace morvel
