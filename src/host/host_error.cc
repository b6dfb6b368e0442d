#include "host/host_error.h"

#include <cerrno>

#include "base/printer_port.h"

namespace morvel {

int16_t conditionCodeFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
      return cond::FileNotFound;
    case EACCES:
    case EPERM:
      return cond::PermissionDenied;
    case EROFS:
      return cond::DiskWriteProtect;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return cond::DiskNotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit: no room for the file either
      return cond::DiskFull;
    case EMFILE:
    case ENFILE:
      return cond::TooManyFiles;
    default:
      return cond::DiskMediaError;
  }
}

ErrorCondition conditionFromErrno(int error, const char* operation) {
  return ErrorCondition(conditionCodeFromErrno(error), operation);
}

ErrorCondition driveConditionFromErrno(int error, const char* operation) {
  if (error == ENOENT || error == ENOTDIR) return ErrorCondition(cond::DiskNotReady, operation);
  return conditionFromErrno(error, operation);
}

ErrorCondition creationConditionFromErrno(int error, const char* operation) {
  int16_t code = conditionCodeFromErrno(error);
  if (code == cond::DiskMediaError && error != EIO) code = cond::TooManyFiles;
  return ErrorCondition(code, operation);
}

uint8_t printerStatusFromErrno(int error) {
  if (error == ENOSPC || error == EFBIG) return PrinterStatus::PaperOut | PrinterStatus::IoError;
  return PrinterStatus::IoError;
}

}  // namespace morvel
