/*
 * Looks up condition codes: one function gives a code's message, the other says whether the job
 * cycle may return to its start screen after it.
 */
#include "control/error_condition.h"

namespace morvel {

namespace {

struct MessageRow {
  int code;
  std::string_view message;
};

// 75 and 76 belong to the recoverable set but have no message of their own.
constexpr MessageRow kMessages[] = {
    {5, "Illegal function call"}, {6, "Overflow"},        {7, "Out of memory"},
    {13, "Type mismatch"},        {14, "Out of string space"}, {24, "Device Timeout"},
    {25, "Device Fault"},         {27, "Out of Paper"},    {52, "Bad file number"},
    {53, "File not found"},       {54, "Bad file mode"},   {55, "File already open"},
    {57, "Device I/O Error"},     {61, "Disk full"},       {62, "Input past end"},
    {64, "Bad file name"},        {67, "Too many files"},  {68, "Device Unavailable"},
    {70, "Disk Write Protect"},   {71, "Disk not Ready"},  {72, "Disk Media Error"},
};

}  // namespace

std::string_view conditionMessage(int code) {
  for (const MessageRow& row : kMessages) {
    // A code without a row, such as 75, finds no match and falls through to the general text, so
    // the result is never empty.
    if (row.code == code) return row.message;
  }
  return "Unprintable error";
}

bool isRecoverable(int code) {
  // Independent of the message table: 53 is recoverable and 61 is not, though both have messages.
  // JobCycle still grants just one recovery per cycle.
  return code == 13 || code == 53 || code == 64 || code == 75 || code == 76;
}

}  // namespace morvel
