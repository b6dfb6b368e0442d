// The 16-bytes-at-a-time searches against a plain loop, at every length and offset up to a few
// blocks, for every byte value standing at every place.
#include "base/byte_search.h"

#include <gtest/gtest.h>

#include <string>

#include "support/seeded_random.h"

namespace morvel {
namespace {

size_t plainControl(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) < 32) return i;
  return s.size();
}
size_t plainNonAscii(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte < 32 || byte > 126) return i;
  }
  return s.size();
}
size_t plainDoubleBlank(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == ' ' && s[i + 1] == ' ') return i;
  return s.size();
}

void expectAllAgree(const std::string& s) {
  EXPECT_EQ(findControlByte(s.data(), s.size()), plainControl(s)) << s.size();
  EXPECT_EQ(findNonAscii(s.data(), s.size()), plainNonAscii(s)) << s.size();
  // No control byte is passed over, and it stops only at a control byte or one above 127.
  const size_t stop = findControlOrHighByte(s.data(), s.size());
  EXPECT_LE(stop, plainControl(s)) << s.size();
  if (stop < s.size()) {
    const auto byte = static_cast<unsigned char>(s[stop]);
    EXPECT_TRUE(byte < 32 || byte > 127) << s.size() << " at " << stop;
  }
  EXPECT_EQ(findDoubleBlank(s.data(), s.size()), plainDoubleBlank(s)) << s.size();
  EXPECT_EQ(isPrintableAscii(s.data(), s.size()), plainNonAscii(s) == s.size()) << s.size();
}

TEST(ByteSearchTest, EveryByteAtEveryPlace) {
  for (size_t length = 0; length <= 50; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string s(length, 'a');
        s[at] = static_cast<char>(byte);
        expectAllAgree(s);
      }
    }
    expectAllAgree(std::string(length, 'a'));
  }
}

// Lone blanks before a pair, the pair at every place, on both sides of the 16-byte steps.
TEST(ByteSearchTest, EveryPairOfBlanksAtEveryPlace) {
  for (size_t length = 2; length <= 50; ++length) {
    for (size_t at = 0; at + 1 < length; ++at) {
      std::string s(length, 'a');
      for (size_t lone = at % 2; lone + 1 < at; lone += 2) s[lone] = ' ';
      s[at] = s[at + 1] = ' ';
      expectAllAgree(s);
    }
  }
}

TEST(ByteSearchTest, RandomTextsAgreeWithAPlainLoop) {
  testing::SeededRandom random(16);
  TRACE_SEED(random);
  for (int round = 0; round < 20000; ++round) {
    std::string s(random() % 300, 'x');
    for (char& c : s) {
      const unsigned pick = random() % 40;
      c = pick == 0 ? static_cast<char>(random() % 256) : pick < 8 ? ' ' : 'a' + pick % 26;
    }
    expectAllAgree(s);
  }
}

}  // namespace
}  // namespace morvel
