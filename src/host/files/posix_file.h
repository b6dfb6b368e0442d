// The host's open files: one read from, one written to, each over its own descriptor.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>

#include "base/interfaces/file_system.h"
#include "host/streams/descriptor.h"

namespace morvel {

/// The identity (device and inode) of the file `st` describes.
FileIdentity identityOf(const struct stat& st);

/// A file open for reading over descriptor `fd`, which it owns. Every read looks for a
/// termination signal first (and throws `TerminationSignal`). A read that fails with an I/O
/// error is read again in 128-byte records aligned to the file, and gives the bytes before the
/// record that fails: where a read error is met then does not depend on how the file is read.
/// Nothing of the object is touched once a system call of a read has begun, so that a read left
/// behind by a thread may return after the object is gone.
class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  size_t read(char* buffer, size_t size) override;
  FileIdentity identity() const override { return identity_; }
  bool readsAhead() const override { return true; }  // only regular files are opened
  bool readsAt() const override { return true; }
  size_t readAt(char* buffer, size_t size, uint64_t offset) override;
  void seekTo(uint64_t offset) override;
  /// A BlockReader.
  std::unique_ptr<ReadAhead> readAhead(size_t blockBytes, size_t blocks, size_t onDemand,
                                       size_t onDemandBytes) override;

 private:
  // The bytes of [offset, offset + size) before the first record that cannot be read.
  size_t readUpToFailure(char* buffer, size_t size, uint64_t offset);

  Descriptor fd_;
  FileIdentity identity_;
};

/// A new file open for writing over descriptor `fd`, which it owns.
class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(const char* data, size_t size) override;
  void truncateToMultipleOf(size_t unit) override;
  bool writesBehind() const override { return true; }  // only regular files are created
  /// A BlockWriter.
  std::unique_ptr<WriteBehind> writeBehind(size_t blockBytes, size_t blocks,
                                           size_t recordBytes) override;
  void close() override;

 private:
  Descriptor fd_;
};

}  // namespace morvel
