// The one place where errno becomes a condition.
#pragma once

#include "base/error_condition.h"

namespace morvel {

/// Maps a host error number to its condition: ENOENT/ENOTDIR 53, EACCES/EPERM 75, EROFS 70,
/// ENXIO/ENODEV/ENOMEDIUM 71, ENOSPC/EDQUOT 61, EMFILE/ENFILE 67, anything else 72.
int16_t conditionCodeFromErrno(int error);
/// The condition of `conditionCodeFromErrno(error)`, raised by `operation`.
ErrorCondition conditionFromErrno(int error, const char* operation);

}  // namespace morvel
