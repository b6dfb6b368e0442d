// The wrap's break search against a plain loop: every range of a text up to a few blocks long,
// with blanks on both sides of the 16-byte steps and of the range's ends.
#include "outline/layout/blank_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/seeded_random.h"

namespace morvel {
namespace {

int64_t plainLastBlank(const std::string& s, int64_t low, int64_t high) {
  for (int64_t at = high; at >= low; --at) {
    if (s[static_cast<size_t>(at)] == ' ') return at;
  }
  return -1;
}

// The search of [low, high] in `s`, and of the same bytes alone in a heap block of their
// size: under the sanitizers a read outside the range is a finding.
void expectRange(const std::string& s, int64_t low, int64_t high) {
  const int64_t plain = plainLastBlank(s, low, high);
  ASSERT_EQ(lastBlankIn(s.data(), low, high), plain)
      << "'" << s << "' [" << low << ", " << high << "]";
  if (high < low) return;
  const std::vector<char> alone(s.begin() + low, s.begin() + high + 1);
  const int64_t found = lastBlankIn(alone.data(), 0, high - low);
  ASSERT_EQ(found < 0 ? -1 : low + found, plain)
      << "'" << s << "' [" << low << ", " << high << "] alone";
}

// Every range of `s`, empty ones too.
void expectEveryRange(const std::string& s) {
  const auto size = static_cast<int64_t>(s.size());
  for (int64_t low = 0; low < size; ++low) {
    for (int64_t high = low - 1; high < size; ++high) expectRange(s, low, high);
  }
}

TEST(BlankSearch, OneOrTwoBlanksAtEveryPlace) {
  for (size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 70u}) {
    expectEveryRange(std::string(length, 'w'));
    for (size_t at = 0; at < length; ++at) {
      std::string s(length, 'w');
      s[at] = ' ';
      expectEveryRange(s);
      if (at + 16 < length) {  // one more a block further on
        s[at + 16] = ' ';
        expectEveryRange(s);
      }
    }
  }
}

TEST(BlankSearch, RandomTexts) {
  testing::SeededRandom random(30);
  TRACE_SEED(random);
  for (int round = 0; round < 300; ++round) {
    std::string s(1 + random.below(90), 'w');
    const size_t blanks = random.below(6);
    for (size_t n = 0; n < blanks; ++n) s[random.below(s.size())] = ' ';
    const auto size = static_cast<int64_t>(s.size());
    const int64_t low = static_cast<int64_t>(random.below(s.size()));
    const int64_t high = low + static_cast<int64_t>(random.below(static_cast<size_t>(size - low)));
    expectRange(s, low, high);
  }
}

}  // namespace
}  // namespace morvel
