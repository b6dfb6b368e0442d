/*
 * Checks how a numeric condition code maps to its message text and to whether it counts as
 * recoverable, and what a thrown ErrorCondition carries to its catcher. The first test runs one
 * table through both lookups; the second goes through a real throw and catch.
 */
#include "base/error_condition.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

struct MessageCase {
  int code;
  const char* message;
  bool recoverable;
};

// The text alone does not tell whether a code is recoverable: 75 and 76 share "Unprintable error"
// with 0, 1, -1 and 255, yet those two are recoverable and the other four are not.
constexpr MessageCase Cases[] = {
    {5, "Illegal function call", false}, {6, "Overflow", false},
    {7, "Out of memory", false},         {13, "Type mismatch", true},
    {14, "Out of string space", false},  {24, "Device Timeout", false},
    {25, "Device Fault", false},         {27, "Out of Paper", false},
    {52, "Bad file number", false},      {53, "File not found", true},
    {54, "Bad file mode", false},        {55, "File already open", false},
    {57, "Device I/O Error", false},     {61, "Disk full", false},
    {62, "Input past end", false},       {64, "Bad file name", true},
    {67, "Too many files", false},       {68, "Device Unavailable", false},
    {70, "Disk Write Protect", false},   {71, "Disk not Ready", false},
    {72, "Disk Media Error", false},     {75, "Unprintable error", true},
    {76, "Unprintable error", true},     {0, "Unprintable error", false},
    {1, "Unprintable error", false},     {-1, "Unprintable error", false},
    {255, "Unprintable error", false},
};

TEST(ErrorCondition, MessagesAndRecoverableSet) {
  for (const MessageCase& c : Cases) {
    EXPECT_EQ(conditionMessage(c.code), c.message) << "code " << c.code;
    EXPECT_EQ(isRecoverable(c.code), c.recoverable) << "code " << c.code;
  }
}

TEST(ErrorCondition, CarriesCodeOperationAndMessage) {
  try {
    throw ErrorCondition(cond::DiskFull, "PrintChannel.writeText");
  } catch (const ErrorCondition& c) {
    EXPECT_EQ(c.code(), 61);
    EXPECT_STREQ(c.operation(), "PrintChannel.writeText");
    // message() and what() give the same text; the operation is read separately and is not mixed
    // into it.
    EXPECT_EQ(c.message(), "Disk full");
    EXPECT_STREQ(c.what(), "Disk full");
  }
}

}  // namespace
}  // namespace morvel
