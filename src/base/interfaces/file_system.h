// Drives and files of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/read_ahead.h"
#include "base/interfaces/write_behind.h"

namespace morvel {

/// Which host file a name reached: device and inode. Two names are the same file when their
/// identities are equal and valid.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool valid = false;

  bool sameFileAs(const FileIdentity& other) const {
    return valid && other.valid && device == other.device && inode == other.inode;
  }
};

/// A file open for reading.
class InputFile {
 public:
  virtual ~InputFile() = default;
  /// Reads up to `size` bytes into `buffer`; returns how many, 0 at the end of the file.
  /// Raises DiskMediaError (or DiskNotReady) for a failure of the host.
  virtual size_t read(char* buffer, size_t size) = 0;
  virtual FileIdentity identity() const = 0;
  /// True when its reads wait for the disk alone, never for a writer (a regular file), so that
  /// they may run ahead of the program, on a thread of their own. The default is false.
  virtual bool readsAhead() const { return false; }
  /// True when `readAt` and `seekTo` work (a regular file): the file may then be read at
  /// offsets by several threads at once. The default is false.
  virtual bool readsAt() const { return false; }
  /// Reads up to `size` bytes from `offset` into `buffer`, as `read` would there, without
  /// moving the position of `read`; returns how many. May be called from any thread. Raises as
  /// `read`, and DiskMediaError where `readsAt` is false.
  virtual size_t readAt(char* buffer, size_t size, uint64_t offset) {
    (void)buffer, (void)size, (void)offset;
    throw ErrorCondition(cond::DiskMediaError, "InputFile.readAt");
  }
  /// Makes `read` go on at `offset`. Raises DiskMediaError where `readsAt` is false.
  virtual void seekTo(uint64_t offset) {
    (void)offset;
    throw ErrorCondition(cond::DiskMediaError, "InputFile.seekTo");
  }
  /// Reads the file on from where it stands, in `blocks` blocks of `blockBytes` (at least two),
  /// on a thread of its own; nullptr where it cannot (the default, and a host with no thread
  /// to give): the caller then reads for itself. Nobody else reads the file while the reader
  /// lives, and the file outlives it. The first `onDemand` blocks hold `onDemandBytes` (at most
  /// `blockBytes`) each and are read only when asked for, as the caller reading for itself
  /// would read them (a short job reads no more of its outline than it prints).
  virtual std::unique_ptr<ReadAhead> readAhead(size_t blockBytes, size_t blocks,
                                               size_t onDemand = 0, size_t onDemandBytes = 0) {
    (void)blockBytes, (void)blocks, (void)onDemand, (void)onDemandBytes;
    return nullptr;
  }
};

/// A new file open for writing.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  /// Writes all `size` bytes or raises DiskFull, DiskWriteProtect, DiskNotReady or
  /// DiskMediaError. When it raises, the bytes of the call that did reach the file stay there.
  virtual void write(const char* data, size_t size) = 0;
  /// Cuts off the bytes after the last whole `unit` bytes, so that a write that failed part-way
  /// leaves whole records only. Raises as `write` does. The default keeps the bytes, for files
  /// that cannot be cut.
  virtual void truncateToMultipleOf(size_t unit) { (void)unit; }
  /// True when its writes wait for the disk alone, never for a reader (a regular file), so that
  /// they may go on behind the program, on a thread of their own. The default is false.
  virtual bool writesBehind() const { return false; }
  /// Writes the blocks handed over to the file on a thread of its own, `blocks` blocks of
  /// `blockBytes`, a failure keeping whole records of `recordBytes`; nullptr where it cannot
  /// (the default, and a host with no thread to give): the caller then writes for itself.
  /// Nobody else writes the file while the writer lives, and the file outlives it.
  virtual std::unique_ptr<WriteBehind> writeBehind(size_t blockBytes, size_t blocks,
                                                   size_t recordBytes) {
    (void)blockBytes, (void)blocks, (void)recordBytes;
    return nullptr;
  }
  /// Closes the file; raises as `write` does when the host reports a failure on closing.
  /// Closing twice does nothing.
  virtual void close() = 0;
};

/// The drives and their files. Drive 0 is the current directory; 1 to 25 are A to Y, each the
/// host directory named by MORVEL_DRIVE_A ... MORVEL_DRIVE_Y (a drive without its variable, or
/// whose directory is missing, raises DiskNotReady). `hostName` is a plain file name (no "/", not
/// empty, not "." or "..", else BadFileNumber); names are matched without regard to the case of
/// ASCII letters, an exact match winning. A file whose host name no typed name reaches has a short
/// alias (`shortAliases`), which names it for reading only. All methods raise `ErrorCondition`s,
/// mapped from errno by `conditionFromErrno`.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Host names of the regular files of the drive, hidden ones (leading ".") left out, in the
  /// order the directory lists them; a long name is given as its short alias.
  virtual std::vector<std::string> listFiles(int drive) = 0;
  /// Opens the matching file for reading, else the file whose short alias matches; FileNotFound
  /// when there is none (or it is not a regular file).
  virtual std::unique_ptr<InputFile> openRead(int drive, std::string_view hostName) = 0;
  /// Replaces the matching file (or creates one with the name as given; a short alias is no
  /// match) by a new empty regular file. Raises FileAlreadyOpen before anything is touched when
  /// the existing entry is, through any link, one of the files `outlines`. Never writes through a
  /// symbolic link and touches no other file. A host refusal raises its own condition
  /// (PermissionDenied, DiskWriteProtect, DiskFull, TooManyFiles); any other refusal to make the
  /// file (a directory of that name, a FIFO, a device) raises TooManyFiles.
  virtual std::unique_ptr<OutputFile> create(int drive, std::string_view hostName,
                                             std::span<const FileIdentity> outlines) = 0;
  /// `create` with one outline.
  std::unique_ptr<OutputFile> create(int drive, std::string_view hostName,
                                     const FileIdentity& outline) {
    return create(drive, hostName, std::span<const FileIdentity>(&outline, 1));
  }

  /// Opens the host file at `path` (relative to the current directory, taken as it stands: no
  /// drive, no case folding) for reading; FileNotFound when there is none or it is not a regular
  /// file, else the host's condition.
  virtual std::unique_ptr<InputFile> openPath(std::string_view path) = 0;
  /// Replaces the entry at `path`, spelt exactly so, by a new empty regular file as `create`
  /// replaces a drive's file, with the same refusals and conditions.
  virtual std::unique_ptr<OutputFile> createPath(std::string_view path,
                                                 std::span<const FileIdentity> outlines) = 0;
};

/// The real host file system.
FileSystem& hostFileSystem();

}  // namespace morvel
