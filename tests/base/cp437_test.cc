#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel {
namespace {

TEST(Cp437, GlyphsOfControlCodesAndHighBytes) {
  struct Case {
    uint8_t byte;
    const char* glyph;
  };
  constexpr Case Cases[] = {{1, "☺"},   {3, "♥"},   {7, "•"},   {13, "♪"},  {27, "←"},
                            {31, "▼"},  {'A', "A"}, {127, "⌂"}, {128, "Ç"}, {154, "Ü"},
                            {176, "░"}, {196, "─"}, {219, "█"}, {225, "ß"}, {254, "■"}};
  for (const Case& c : Cases) EXPECT_EQ(cp437Glyph(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, Utf8TextKeepsLowBytesAndRoundTripsHighOnes) {
  std::string out;
  appendCp437AsUtf8(std::string_view("a\r\n\f\x80\xe1", 6), out);
  EXPECT_EQ(out, "a\r\n\fÇß");
  for (int byte = 32; byte < 256; ++byte) {
    EXPECT_EQ(cp437FromCodePoint(cp437CodePoint(uint8_t(byte))), byte) << byte;
  }
  EXPECT_EQ(cp437FromCodePoint(U'€'), -1);
}

TEST(Cp437, FromUtf8) {
  static const struct {
    std::string utf8;
    std::string cp437;
  } Cases[] = {
      {"plain.txt", "plain.txt"},
      {"caf\xc3\xa9", "caf\x82"},            // é
      {"\xe2\x96\x91\xce\xb1", "\xb0\xe0"},  // ░ α
      {"\xe2\x82\xac", "?"},                 // € is not in the code page: one mark
      {"\xc1\x81", "?"},                     // an overlong A stays apart from A
      {"\xc3(", "?("},                       // a broken sequence: one mark per byte
      {"\xe2\x98", "??"},
      {"\xa9\xff", "??"},
  };
  for (const auto& c : Cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, TypedCharactersGiveTheirBytes) {
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(cp437TypedByte(cp437CodePoint(uint8_t(byte))), byte) << byte;
  }
  // ASCII codes are themselves; the pictures of control codes are only drawn.
  const struct {
    char32_t codePoint;
    int byte;
  } cases[] = {{U'A', 'A'}, {U'\t', 9}, {0x7f, 0x7f}, {U'⌂', -1},
               {U'☺', -1},  {U'€', -1}, {0x1F600, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp437TypedByte(c.codePoint), c.byte) << uint32_t(c.codePoint);
  }
}

TEST(Cp437Test, GlyphsOfARunAreTheGlyphsOfEachByte) {
  // Every byte alone, every byte between ASCII text, and runs of all of them.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::vector<std::string> runs = {"", "plain text", all, all + "tail", "head" + all};
  for (int byte = 0; byte < 256; ++byte) {
    runs.push_back("ab" + std::string(1, static_cast<char>(byte)) + "cd");
  }
  for (const std::string& run : runs) {
    std::string expected = ">";
    for (char c : run) expected.append(cp437Glyph(static_cast<uint8_t>(c)));
    std::string glyphs = ">";
    appendCp437Glyphs(run, glyphs);
    EXPECT_EQ(glyphs, expected) << run.size() << " bytes";
    // Written in place, in a room of exactly MaxGlyphBytes a byte: nothing past it is touched.
    std::string room(1 + run.size() * MaxGlyphBytes + 1, '#');
    room[0] = '>';
    const char* end = putCp437Glyphs(run, room.data() + 1);
    EXPECT_EQ(std::string_view(room.data(), static_cast<size_t>(end - room.data())), expected)
        << run.size() << " bytes";
    EXPECT_EQ(room.back(), '#') << run.size() << " bytes";
  }
}

}  // namespace
}  // namespace morvel
