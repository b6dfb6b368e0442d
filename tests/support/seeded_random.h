// The random cases of the tests: one seeded generator whose draws are the same everywhere.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace morvel::testing {

/// std::mt19937 from a fixed seed. Its own draws (`below`, `pick`, the engine's numbers) give
/// the same cases with every compiler, which a standard distribution over it need not (each
/// library chooses its own). Name the seed in a failure with TRACE_SEED.
class SeededRandom {
 public:
  using result_type = std::mt19937::result_type;
  static constexpr result_type min() { return std::mt19937::min(); }
  static constexpr result_type max() { return std::mt19937::max(); }

  explicit SeededRandom(uint32_t seed) : seed_(seed), engine_(seed) {}

  uint32_t seed() const { return seed_; }
  /// The engine's next number.
  result_type operator()() { return engine_(); }
  /// 0 .. n-1.
  size_t below(size_t n) { return static_cast<size_t>(engine_() % n); }
  /// True once in `n` draws, on average.
  bool oneIn(size_t n) { return below(n) == 0; }
  /// One character of `alphabet`.
  char pick(std::string_view alphabet) { return alphabet[below(alphabet.size())]; }
  /// What a failure message says of it.
  std::string describe() const { return "random seed " + std::to_string(seed_); }

 private:
  uint32_t seed_;
  std::mt19937 engine_;
};

}  // namespace morvel::testing

/// Every failure from here to the end of the scope names the seed of `random`.
#define TRACE_SEED(random) SCOPED_TRACE((random).describe())
