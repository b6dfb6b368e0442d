/*
 * Maps a drive number to an open directory, and stats an entry only when its dirent type leaves
 * its kind open.
 */
#include "host/files/drive_directory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "base/error_condition.h"

namespace morvel {

int openDrive(int drive, const char* operation) {
  checkTermination();  // once the run is ending, no directory is opened either
  const char* path = nullptr;
  if (drive == 0) {
    path = ".";
  } else if (drive >= 1 && drive <= 25) {
    char variable[] = "MORVEL_DRIVE_?";
    // sizeof counts the final NUL, so this is the "?": drive 3 gives MORVEL_DRIVE_C.
    variable[sizeof variable - 2] = static_cast<char>('A' + drive - 1);
    path = std::getenv(variable);
  }
  // A number outside 0 to 25 also ends here.
  if (path == nullptr || *path == '\0') throw ErrorCondition(cond::DiskNotReady, operation);
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw driveConditionFromErrno(errno, operation);
  return fd;
}

bool isRegularFile(int directory, std::string_view name, unsigned char type) {
  if (type == DT_REG) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat st;
  // A dangling link fails the call and counts as not regular; `name` must be NUL-terminated.
  return ::fstatat(directory, name.data(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace morvel
