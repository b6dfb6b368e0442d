// Which host file the open outline is.
#pragma once

#include <string>

#include "base/interfaces/file_system.h"
#include "outline/file_name.h"

namespace morvel {

/// The outline source as the print channel needs to know it, so that no print target is the
/// open outline: what the name denoted (drive and name, or a device) and the host file it
/// reached (device and inode; invalid for the keyboard); and the name itself, which names a job
/// on a printer that keeps a queue.
struct OpenOutline {
  bool open = false;
  FileSpec file;
  FileIdentity identity;
  std::string name;  // as given to `OutlineReader::open`, code page 437 bytes

  /// True when `target` is the open outline's drive and name (never for a device).
  bool isNamedBy(const FileSpec& target) const { return open && file.sameDiskFile(target); }
};

}  // namespace morvel
