// The fixture of the real drives' tests: a private temporary directory as drive B.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/interfaces/file_system.h"
#include "support/temporary_drive.h"

namespace morvel::testing {

/// Everything `file` reads from where it stands, in small reads (several a file).
inline std::string readAll(InputFile& file) {
  std::string bytes;
  char buffer[7];
  for (size_t n; (n = file.read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

/// The host's file system over drive B (TemporaryDriveTest).
class PosixFileSystemTest : public TemporaryDriveTest {
 protected:
  std::vector<std::string> sortedListing(int drive) {
    std::vector<std::string> names = files_.listFiles(drive);
    std::sort(names.begin(), names.end());
    return names;
  }

  FileSystem& files_ = hostFileSystem();
};

}  // namespace morvel::testing
