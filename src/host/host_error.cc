/*
 * Turns errno values into conditions through one table search, which the drive and creation
 * variants adjust for their own cases, while printer status bits are worked out apart from the
 * table.
 */
#include "host/host_error.h"

#include <cerrno>

#include "base/interfaces/printer_port.h"

namespace morvel {

namespace {

// The host's error numbers that have a condition of their own; any other is DiskMediaError. A
// file past the file-size limit (EFBIG) has no room, as on a full disk.
struct ErrnoCondition {
  int error;
  int16_t code;
};
constexpr ErrnoCondition ErrnoConditions[] = {
    {ENOENT, cond::FileNotFound},    {ENOTDIR, cond::FileNotFound},
    {EISDIR, cond::FileNotFound},    {EACCES, cond::PermissionDenied},
    {EPERM, cond::PermissionDenied}, {EROFS, cond::DiskWriteProtect},
    {ENXIO, cond::DiskNotReady},     {ENODEV, cond::DiskNotReady},
    {ENOMEDIUM, cond::DiskNotReady}, {ENOSPC, cond::DiskFull},
    {EDQUOT, cond::DiskFull},        {EFBIG, cond::DiskFull},
    {EMFILE, cond::TooManyFiles},    {ENFILE, cond::TooManyFiles},
};

}  // namespace

int16_t conditionCodeFromErrno(int error) {
  for (const ErrnoCondition& entry : ErrnoConditions) {
    if (entry.error == error) return entry.code;
  }
  // Zero lands here too, so callers must pass the errno of the failed call itself, saved before
  // any cleanup that could change it.
  return cond::DiskMediaError;
}

ErrorCondition conditionFromErrno(int error, const char* operation) {
  return ErrorCondition(conditionCodeFromErrno(error), operation);
}

ErrorCondition driveConditionFromErrno(int error, const char* operation) {
  // Tested before the table, which would report both as FileNotFound; EACCES, for example, still
  // becomes PermissionDenied.
  if (error == ENOENT || error == ENOTDIR) return ErrorCondition(cond::DiskNotReady, operation);
  return conditionFromErrno(error, operation);
}

ErrorCondition creationConditionFromErrno(int error, const char* operation) {
  int16_t code = conditionCodeFromErrno(error);
  // The table gives DiskMediaError for EIO and for unlisted numbers alike, so the number itself
  // must tell them apart: EEXIST becomes TooManyFiles, ENOSPC stays DiskFull.
  if (code == cond::DiskMediaError && error != EIO) code = cond::TooManyFiles;
  return ErrorCondition(code, operation);
}

uint8_t printerStatusFromErrno(int error) {
  // PaperOut is never reported without IoError.
  if (error == ENOSPC || error == EFBIG) return PrinterStatus::PaperOut | PrinterStatus::IoError;
  return PrinterStatus::IoError;
}

}  // namespace morvel
