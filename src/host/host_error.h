// The one place where errno becomes a condition (or a printer status).
#pragma once

#include <cstdint>

#include "base/error_condition.h"

namespace morvel {

/// Maps a host error number to its condition: ENOENT, ENOTDIR and EISDIR FileNotFound; EACCES
/// and EPERM PermissionDenied; EROFS DiskWriteProtect; ENXIO, ENODEV and ENOMEDIUM DiskNotReady;
/// ENOSPC, EDQUOT and EFBIG (the file-size limit) DiskFull; EMFILE and ENFILE TooManyFiles;
/// anything else DiskMediaError.
int16_t conditionCodeFromErrno(int error);
/// The condition of `conditionCodeFromErrno(error)`, raised by `operation`.
ErrorCondition conditionFromErrno(int error, const char* operation);
/// A drive directory that cannot be opened: DiskNotReady when it is missing (ENOENT, ENOTDIR),
/// else as `conditionFromErrno`.
ErrorCondition driveConditionFromErrno(int error, const char* operation);
/// A file that cannot be made: the host's named refusals keep their own conditions (no
/// permission, read-only, no space, too many files) and EIO is DiskMediaError; any other refusal
/// (a directory in the way, say) is the platform refusing to create it, TooManyFiles.
ErrorCondition creationConditionFromErrno(int error, const char* operation);
/// The printer status bits of a write to a printer path that failed with `error` (neither an
/// interruption nor a full buffer): an I/O error, with paper out for ENOSPC and EFBIG.
uint8_t printerStatusFromErrno(int error);

}  // namespace morvel
