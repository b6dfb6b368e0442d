// make_outline SIZE SEED PATH [SHAPE]: writes a synthetic outline of exactly SIZE bytes
// (SIZE >= 16), the same bytes for the same SIZE, SEED and SHAPE.
//
// Heading lines look like ".00042 3  Text of the heading" with CR LF line ends: "." and a
// five-digit sequence number, the level in columns 7 and 8, two blanks, 2 to 30 words. Levels
// 0 to 8 form a tree whose depth and fan-out grow with SIZE. No level ever gets so many
// headings under one parent that a default alpha label could not be formed (the capitals run
// out after 191 level-1 headings, small letters after 159), so a whole outline always prints
// with the default settings. SIZE may carry a K, M or G suffix (powers of 1024).
//
// SHAPE picks a harder outline for the layout and the numbering (default "tree", the above):
//   level0  every heading at level 0
//   deep    levels 1 to 20, a walk down to 20 and back up, mostly a few levels, no counter
//           past 150 (so alpha, numeric and section labels can all be formed)
//   long    the tree's levels, every line 254 bytes (the longest that does not end the
//           outline) and its text one word without blanks

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr int DeepestLevel = 8;
constexpr int MaxLevelOneHeadings = 180;
constexpr int MaxChildren = 150;
constexpr size_t LongestText = 225;  // with the stretch of the last line, still under 255 bytes
constexpr size_t ShortestLine = 16;
constexpr double AverageLine = 112.0;      // bytes of a generated line, CR LF included
constexpr double DeepSubtreeLines = 1.94;  // expected lines of a level-4 subtree
constexpr size_t HeadLength = 10;          // ".00042 3  "

// splitmix64: fast, and the same sequence everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high].
  int between(int low, int high) {
    return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
  }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

enum class Shape { Tree, LevelZero, Deep, Long };

class OutlineWriter {
 public:
  OutlineWriter(FILE* out, uint64_t size, uint64_t seed, Shape shape)
      : out_(out), size_(size), random_(seed), shape_(shape) {
    makeVocabulary();
    counters_.fill(1);
  }

  bool run() {
    if (shape_ == Shape::LevelZero || shape_ == Shape::Deep) {
      while (written_ < size_) emit(shape_ == Shape::Deep ? nextDeepLevel() : 0);
      flush();
      return !failed_;
    }
    // Levels 1 to 3 fan out, by as much as it takes for about 40 level-1 headings to cover the
    // whole size; below them a heading has subheadings only now and then, so level 4 holds
    // about half the headings and each deeper level half as many as the one above.
    double lines = static_cast<double>(size_) / AverageLine;
    double levelOne = std::clamp(lines / 2000.0, 3.0, 40.0);
    fanOut_ = std::clamp(std::cbrt(lines / levelOne / DeepSubtreeLines), 1.0, 100.0);
    emit(0);  // the title
    for (int count = 0; written_ < size_; ++count) {
      if (count < MaxLevelOneHeadings) {
        subtree(1);
      } else {
        emit(0);  // never reached with the fan-out above, but an outline must stay printable
      }
    }
    flush();
    return !failed_;
  }

 private:
  static constexpr size_t BufferSize = 1 << 22;

  void makeVocabulary() {
    static const char consonants[] = "bcdfghjklmnprstvwyz";
    static const char vowels[] = "aeiou";
    for (Word& word : vocabulary_) {
      // Mostly 2 to 8 letters, a few long ones, some single letters.
      int length = 1 + static_cast<int>(random_.next() % 6) + static_cast<int>(random_.next() % 4);
      if (random_.next() % 16 == 0) length += random_.between(3, 6);
      for (int i = 0; i < length; ++i) {
        word.text[i] = (i % 2 == 0) ? consonants[random_.next() % (sizeof consonants - 1)]
                                    : vowels[random_.next() % (sizeof vowels - 1)];
      }
      if (random_.next() % 12 == 0) word.text[length++] = ',';
      word.length = static_cast<uint8_t>(length);
    }
  }

  void subtree(int level) {
    emit(level);
    if (level == DeepestLevel) return;
    int children = 0;
    if (level < 4) {
      children = static_cast<int>(std::lround(fanOut_ * (0.5 + random_.unit())));
    } else if (random_.next() % 4 == 0) {
      children = random_.between(1, 3);
    }
    children = std::clamp(children, level < 4 ? 1 : 0, MaxChildren);
    for (int i = 0; i < children && written_ < size_; ++i) {
      subtree(level + 1);
      if (random_.next() % 128 == 0) emit(0);
    }
  }

  // Down one level at a time to level 20, then back up to level 20 - k with a chance of
  // (2/3)^k, so every level is reached and the shallow ones seldom: a counter that has reached
  // 150 sends the walk deeper instead.
  int nextDeepLevel() {
    constexpr int Deepest = 20;
    constexpr int MostPerParent = 150;
    int level = previous_ + 1;
    if (previous_ == Deepest) {
      level = Deepest;
      while (level > 1 && random_.next() % 3 != 0) --level;
      while (level < Deepest && counters_[level] >= MostPerParent) ++level;
      ++counters_[level];
      for (int deeper = level + 1; deeper <= Deepest; ++deeper) counters_[deeper] = 1;
    }
    previous_ = level;
    return level;
  }

  // One heading line, cut or stretched at the end so the file is exactly `size_` bytes.
  void emit(int level) {
    if (shape_ == Shape::Long) return emitLong(level);
    if (written_ >= size_) return;
    char* line = line_;
    std::memcpy(line, ".00000 0  ", HeadLength);
    unsigned number = static_cast<unsigned>(sequence_++ % 100000);
    for (int i = 5; i >= 1; --i, number /= 10) line[i] = static_cast<char>('0' + number % 10);
    line[6] = level < 10 ? ' ' : static_cast<char>('0' + level / 10);
    line[7] = static_cast<char>('0' + level % 10);
    size_t length = HeadLength;
    int words = random_.between(2, 30);
    uint64_t bits = 0;
    for (int i = 0; i < words; ++i) {
      if (i % 5 == 0) bits = random_.next();
      const Word& word = vocabulary_[bits & (VocabularySize - 1)];
      bits >>= 12;
      if (length - HeadLength + word.length + 1 > LongestText) break;
      if (i > 0) line[length++] = ' ';
      std::memcpy(line + length, word.text, sizeof word.text);  // whole array: cheaper than exact
      if (i == 0) line[length] = static_cast<char>(line[length] - 'a' + 'A');
      length += word.length;
    }
    uint64_t left = size_ - written_;
    if (length + 2 > left) {
      length = left - 2;  // left >= ShortestLine here
    } else if (left - length - 2 < ShortestLine) {
      size_t stretch = left - length - 2;
      std::memset(line + length, 'x', stretch);
      length += stretch;
    }
    line[length++] = '\r';
    line[length++] = '\n';
    if (buffered_ + length > BufferSize) flush();
    std::memcpy(buffer_.get() + buffered_, line, length);
    buffered_ += length;
    written_ += length;
  }

  // A line of 254 bytes (one of at least 16 bytes is left for the end), its text one word.
  void emitLong(int level) {
    if (written_ >= size_) return;
    constexpr size_t Longest = 254;
    const uint64_t left = size_ - written_;
    size_t length = static_cast<size_t>(std::min<uint64_t>(Longest, left - 2));
    if (left - length - 2 > 0 && left - length - 2 < ShortestLine) length = left - 2 - ShortestLine;
    char* line = line_;
    std::memcpy(line, ".00000 0  ", HeadLength);
    unsigned number = static_cast<unsigned>(sequence_++ % 100000);
    for (int i = 5; i >= 1; --i, number /= 10) line[i] = static_cast<char>('0' + number % 10);
    line[7] = static_cast<char>('0' + level);
    for (size_t i = HeadLength; i < length; ++i) {
      line[i] = static_cast<char>('a' + (i + sequence_) % 26);
    }
    line[length++] = '\r';
    line[length++] = '\n';
    if (buffered_ + length > BufferSize) flush();
    std::memcpy(buffer_.get() + buffered_, line, length);
    buffered_ += length;
    written_ += length;
  }

  void flush() {
    if (buffered_ > 0 && std::fwrite(buffer_.get(), 1, buffered_, out_) != buffered_)
      failed_ = true;
    buffered_ = 0;
  }

  struct Word {
    char text[16] = {};
    uint8_t length = 0;
  };
  static constexpr size_t VocabularySize = 4096;

  FILE* out_;
  uint64_t size_;
  Random random_;
  Shape shape_;
  double fanOut_ = 1.0;
  std::array<int, 21> counters_{};  // the deep walk's counter per level (index = level)
  int previous_ = 0;
  std::array<Word, VocabularySize> vocabulary_;
  char line_[512];
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(BufferSize);
  size_t buffered_ = 0;
  uint64_t written_ = 0;
  uint64_t sequence_ = 1;
  bool failed_ = false;
};

bool parseSize(const char* text, uint64_t& size) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text) return false;
  uint64_t unit = 1;
  if (*end == 'K' || *end == 'k') unit = 1ull << 10;
  if (*end == 'M' || *end == 'm') unit = 1ull << 20;
  if (*end == 'G' || *end == 'g') unit = 1ull << 30;
  if (unit != 1) ++end;
  if (*end != '\0') return false;
  size = value * unit;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t size = 0;
  char* end = nullptr;
  Shape shape = Shape::Tree;
  if (argc == 5) {
    const std::string_view name = argv[4];
    if (name == "level0") {
      shape = Shape::LevelZero;
    } else if (name == "deep") {
      shape = Shape::Deep;
    } else if (name == "long") {
      shape = Shape::Long;
    } else if (name != "tree") {
      argc = 0;
    }
  }
  if ((argc != 4 && argc != 5) || !parseSize(argv[1], size) || size < ShortestLine) {
    std::fprintf(stderr,
                 "usage: make_outline SIZE[K|M|G] SEED PATH [tree|level0|deep|long]   "
                 "(SIZE >= %zu)\n",
                 ShortestLine);
    return 2;
  }
  uint64_t seed = std::strtoull(argv[2], &end, 10);
  if (*end != '\0') {
    std::fprintf(stderr, "make_outline: the seed must be a number\n");
    return 2;
  }
  FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  OutlineWriter writer(out, size, seed, shape);
  bool ok = writer.run();
  if (std::fclose(out) != 0 || !ok) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
