#include "host/host_error.h"

#include <cerrno>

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

}  // namespace morvel
