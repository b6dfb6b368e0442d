/*
 * Gives the text of a condition code and tells which codes are recoverable, from two separate
 * lists that have to be kept in step by hand.
 */
#include "base/error_condition.h"

namespace morvel {

namespace {

struct MessageRow {
  int code;
  // Has to be a string literal: ErrorCondition::what() hands out its data() as a C string, which
  // needs the closing NUL and a text that outlives the call.
  std::string_view message;
};

// PermissionDenied and PathAccessError belong to the recoverable set but have no message of
// their own.
constexpr MessageRow Messages[] = {
    {cond::IllegalFunctionCall, "Illegal function call"},
    {cond::Overflow, "Overflow"},
    {cond::OutOfMemory, "Out of memory"},
    {cond::TypeMismatch, "Type mismatch"},
    {cond::OutOfStringSpace, "Out of string space"},
    {cond::DeviceTimeout, "Device Timeout"},
    {cond::DeviceFault, "Device Fault"},
    {cond::OutOfPaper, "Out of Paper"},
    {cond::BadFileNumber, "Bad file number"},
    {cond::FileNotFound, "File not found"},
    {cond::BadFileMode, "Bad file mode"},
    {cond::FileAlreadyOpen, "File already open"},
    {cond::DeviceIoError, "Device I/O Error"},
    {cond::DiskFull, "Disk full"},
    {cond::InputPastEnd, "Input past end"},
    {cond::BadFileName, "Bad file name"},
    {cond::TooManyFiles, "Too many files"},
    {cond::DeviceUnavailable, "Device Unavailable"},
    {cond::DiskWriteProtect, "Disk Write Protect"},
    {cond::DiskNotReady, "Disk not Ready"},
    {cond::DiskMediaError, "Disk Media Error"},
};

}  // namespace

std::string_view conditionMessage(int code) {
  for (const MessageRow& row : Messages) {
    if (row.code == code) return row.message;
  }
  return "Unprintable error";
}

bool isRecoverable(int code) {
  // Being recoverable does not depend on having a message: 75 is in this set yet reads
  // "Unprintable error", while 61 has the message "Disk full" and is not in it.
  return code == cond::TypeMismatch || code == cond::FileNotFound || code == cond::BadFileName ||
         code == cond::PermissionDenied || code == cond::PathAccessError;
}

}  // namespace morvel
