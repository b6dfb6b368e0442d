// Random outlines written in each format and read back give the same headings, byte for byte:
// every level, jumps of any depth, texts of code page 437 letters and the characters of every
// format's markup, blanks at either end. Seeds are fixed, so every run sees the same outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "formats/formats_fixture.h"

namespace morvel {
namespace {

using testing::describe;
using testing::Headings;
using testing::readOutline;
using testing::writeOutline;

constexpr OutlineFormat Formats[] = {OutlineFormat::Tlo, OutlineFormat::Text,
                                     OutlineFormat::Markdown, OutlineFormat::Org,
                                     OutlineFormat::Opml};

// The most text a written .TLO line holds after ".NNNNNLL  " (its line shorter than 255).
constexpr size_t TloTextBytes = 244;

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  size_t below(size_t n) { return static_cast<size_t>(engine_() % n); }

 private:
  std::mt19937 engine_;
};

// A text of letters, markup and blanks: what the formats escape, and where they escape it.
std::string randomText(Random& random) {
  static constexpr std::string_view Markup =
      " *_`#[]()<>&!\\-+=~|:.;0123456789\"'/{}^$%@?  [[]]#+TITLE: &amp;&#32;[x](y) ";
  static constexpr std::string_view Letters = "abcXYZ";
  std::string text;
  const size_t length = random.below(4) == 0 ? random.below(3) : random.below(TloTextBytes + 1);
  while (text.size() < length) {
    switch (random.below(4)) {
      case 0:
        text += Markup[random.below(Markup.size())];
        break;
      case 1: {  // a piece of markup as it stands
        const size_t at = random.below(Markup.size());
        text += Markup.substr(at, 1 + random.below(6));
        break;
      }
      case 2:
        text += static_cast<char>(128 + random.below(128));  // the code page's letters
        break;
      default:
        text += Letters[random.below(Letters.size())];
    }
  }
  text.resize(std::min(text.size(), TloTextBytes));
  return text;
}

// An outline of up to 60 headings: levels 0 to 99, deeper by any jump, shallower to any level.
Headings randomOutline(Random& random) {
  Headings headings;
  const size_t count = random.below(60);
  int level = 0;
  for (size_t i = 0; i < count; ++i) {
    switch (random.below(6)) {
      case 0:
        level = 0;
        break;
      case 1:
        level = std::min(99, level + 1 + static_cast<int>(random.below(12)));
        break;
      case 2:
        level = static_cast<int>(random.below(100));
        break;
      case 3:
        level = std::min(99, level + 1);
        break;
      default:
        level = 1 + static_cast<int>(random.below(8));
    }
    headings.push_back({static_cast<int16_t>(level), randomText(random)});
  }
  return headings;
}

TEST(FormatsRoundTrip, RandomOutlinesComeBackAsTheyWere) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    Random random(seed);
    const Headings outline = randomOutline(random);
    for (OutlineFormat format : Formats) {
      const std::string written = writeOutline(format, outline);
      Headings read;
      try {
        read = readOutline(format, written);
      } catch (const ErrorCondition& condition) {
        ADD_FAILURE() << "seed " << seed << " " << outlineFormatName(format) << ": condition "
                      << condition.code() << " in " << condition.operation() << "\n"
                      << written;
        continue;
      }
      size_t same = 0;
      while (same < read.size() && same < outline.size() &&
             testing::sameHeading(read[same], outline[same]))
        ++same;
      ASSERT_TRUE(same == read.size() && same == outline.size())
          << "seed " << seed << " " << outlineFormatName(format) << ": " << read.size()
          << " headings of " << outline.size() << ", the first that differs: "
          << describe(Headings(read.begin() + same, read.begin() + std::min(read.size(), same + 1)))
          << " for "
          << describe(Headings(outline.begin() + same,
                               outline.begin() + std::min(outline.size(), same + 1)))
          << "written as:\n"
          << written.substr(0, 3000);
    }
  }
}

// A .TLO read back from any format is the .TLO it was, byte for byte.
TEST(FormatsRoundTrip, TloThroughEachFormatGivesTheSameBytes) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    const std::string tlo = writeOutline(OutlineFormat::Tlo, randomOutline(random));
    for (OutlineFormat format : Formats) {
      const std::string other = writeOutline(format, readOutline(OutlineFormat::Tlo, tlo));
      EXPECT_EQ(writeOutline(OutlineFormat::Tlo, readOutline(format, other)), tlo)
          << "seed " << seed << " through " << outlineFormatName(format);
    }
  }
}

}  // namespace
}  // namespace morvel
