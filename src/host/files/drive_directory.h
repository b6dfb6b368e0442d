// The directory of a drive: opening it and walking its entries.
#pragma once

#include <dirent.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "host/host_error.h"
#include "host/signals/signals.h"

namespace morvel {

/// The open directory of `drive` (0 the current directory, 1 to 25 MORVEL_DRIVE_A to _Y), a
/// descriptor the caller owns. Raises DiskNotReady for a drive without its directory, and
/// `TerminationSignal` once the run is ending. `operation` names the caller in the condition.
int openDrive(int drive, const char* operation);

/// True when the entry `name` of `directory`, of dirent type `type`, is a regular file (a
/// symbolic link or an unknown type is looked at through the link).
bool isRegularFile(int directory, std::string_view name, unsigned char type);

/// Closes a directory stream.
struct DirectoryCloser {
  void operator()(DIR* stream) const { ::closedir(stream); }
};

/// Calls `visit(name, type)` for every entry of `directory`, "." and ".." left out, from its
/// first entry whatever an earlier pass left. `name` is NUL-terminated. Raises the host's
/// condition (as `operation`) when the directory cannot be read, and `TerminationSignal`.
template <typename Visit>
void forEachEntry(int directory, const char* operation, Visit visit) {
  int copy = ::dup(directory);
  if (copy < 0) throw conditionFromErrno(errno, operation);
  std::unique_ptr<DIR, DirectoryCloser> stream(::fdopendir(copy));
  if (!stream) {
    int error = errno;
    ::close(copy);
    throw conditionFromErrno(error, operation);
  }
  // The copy shares its position with the drive's descriptor, which an earlier pass has moved.
  ::rewinddir(stream.get());
  for (;;) {
    checkTermination();  // a directory may hold a great many entries
    errno = 0;
    struct dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name, entry->d_type);
  }
  if (errno != 0) throw conditionFromErrno(errno, operation);
}

}  // namespace morvel
