#include "host/files/target_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/error_condition.h"
#include "host/files/drive_directory.h"
#include "host/files/posix_file.h"
#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor.h"

namespace morvel {

namespace {

constexpr const char* CreateOperation = "FileSystem.create";

// The entry that a print target `name` replaces: of the files equal to it but for the case of
// ASCII letters, the first bytewise (the one the listing shows under that name), else the
// entry spelt exactly so, else the first bytewise of the other entries equal but for case.
std::optional<std::string> findTarget(int directory, std::string_view name) {
  std::optional<std::string> file;
  std::optional<std::string> other;
  bool exact = false;
  forEachEntry(directory, CreateOperation, [&](std::string_view entry, unsigned char type) {
    if (!equalsIgnoringAsciiCase(entry, name)) return;
    if (isRegularFile(directory, entry, type)) {
      if (!file || entry < *file) file = std::string(entry);
    } else if (!exact && (!other || entry == name || entry < *other)) {
      other = std::string(entry);
      exact = entry == name;
    }
  });
  return file ? file : other;
}

// A new empty file beside the target under a hidden name of its own; its descriptor, and the
// name in `name`.
int createBeside(int directory, std::string& name) {
  static unsigned serial = 0;
  for (;;) {
    name = ".morvel-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".new";
    int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

}  // namespace

std::unique_ptr<OutputFile> replaceTarget(int directory, std::string_view hostName,
                                          std::span<const FileIdentity> outlines,
                                          TargetMatch match) {
  std::optional<std::string> existing;
  struct stat exact;
  if (match == TargetMatch::IgnoringCase) {
    existing = findTarget(directory, hostName);
  } else if (::fstatat(directory, std::string(hostName).c_str(), &exact, AT_SYMLINK_NOFOLLOW) ==
             0) {
    existing = std::string(hostName);
  }
  const std::string name = existing ? *existing : std::string(hostName);
  // Once a termination signal has arrived nothing is replaced or created; one that comes
  // while the entry is being replaced waits until the new file is in place.
  TerminationHold hold;
  if (existing) {
    // A regular file or a symbolic link (replaced, never followed) may go; anything else
    // (a directory, a FIFO, a socket, a device) stays, and the target is refused.
    struct stat entry;
    if (::fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
        throw creationConditionFromErrno(EEXIST, CreateOperation);
      }
      struct stat st;
      if (::fstatat(directory, name.c_str(), &st, 0) == 0) {
        for (const FileIdentity& outline : outlines) {
          if (outline.sameFileAs(identityOf(st))) {
            throw ErrorCondition(cond::FileAlreadyOpen, CreateOperation);
          }
        }
      }
    }
  }
  // The new file is made beside the target and renamed into place, so the name always holds
  // a whole file and a run replacing it at the same time never finds it half gone.
  std::string made;
  Descriptor file(createBeside(directory, made));
  if (file.get() < 0) throw creationConditionFromErrno(errno, CreateOperation);
  if (::renameat(directory, made.c_str(), directory, name.c_str()) != 0) {
    int error = errno;
    ::unlinkat(directory, made.c_str(), 0);
    // What took the name meanwhile is refused as a directory in the way is.
    if (error == EISDIR || error == ENOTEMPTY) error = EEXIST;
    throw creationConditionFromErrno(error, CreateOperation);
  }
  const int fd = file.release();
  return std::make_unique<PosixOutputFile>(fd);
}

}  // namespace morvel
