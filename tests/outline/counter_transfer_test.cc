// A run's transfer of the counters against numbering its headings one by one.
#include "outline/numbering/counter_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/seeded_random.h"

namespace morvel {
namespace {

// Any counters before the run (some near the top of their range), any levels in it (deeper
// than 20 and level 0 too): the transfer gives what heading-by-heading numbering gives.
TEST(CounterTransferTest, GivesWhatNumberingHeadingByHeadingGives) {
  testing::SeededRandom random(26);
  TRACE_SEED(random);
  for (int round = 0; round < 3000; ++round) {
    LevelCounters before;
    for (int16_t& counter : before.counter) {
      counter = static_cast<int16_t>(random() % 4 == 0 ? 32760 + random() % 8 : 1 + random() % 9);
    }
    before.previousLevel = static_cast<int16_t>(random() % 23);
    std::vector<int> levels(random() % 40);
    for (int& level : levels) level = static_cast<int>(random() % (round % 2 == 0 ? 6 : 24));

    CounterTransfer transfer;
    LevelCounters expected = before;
    for (int level : levels) {
      transfer.add(level);
      if (level >= 1) advanceCounters(expected, level);
    }
    const LevelCounters after = transfer.after(before);
    ASSERT_EQ(after.counter, expected.counter) << "round " << round;
    ASSERT_EQ(after.previousLevel, expected.previousLevel) << "round " << round;
  }
}

}  // namespace
}  // namespace morvel
