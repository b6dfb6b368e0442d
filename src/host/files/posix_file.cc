#include "host/files/posix_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "base/error_condition.h"
#include "host/files/block_reader.h"
#include "host/files/block_writer.h"
#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor_write.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "InputFile.read";
// A failed read is tried again in pieces of this size, aligned to the file's records.
constexpr size_t RetryBytes = 128;
constexpr const char* WriteOperation = "OutputFile.write";
constexpr const char* CloseOperation = "OutputFile.close";

}  // namespace

FileIdentity identityOf(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

// Every read looks for a termination signal first: a long run of zero bytes in a sparse file
// is read quickly but is long all the same.
size_t PosixInputFile::read(char* buffer, size_t size) {
  for (;;) {
    checkTermination();
    ssize_t count = ::read(fd_.get(), buffer, size);
    if (count >= 0) return static_cast<size_t>(count);
    if (errno == EIO && size > RetryBytes) {
      const off_t at = ::lseek(fd_.get(), 0, SEEK_CUR);
      if (at >= 0) {
        const size_t got = readUpToFailure(buffer, size, static_cast<uint64_t>(at));
        if (::lseek(fd_.get(), at + static_cast<off_t>(got), SEEK_SET) < 0) {
          throw conditionFromErrno(errno, ReadOperation);
        }
        return got;
      }
      errno = EIO;
    }
    if (errno != EINTR) throw conditionFromErrno(errno, ReadOperation);
  }
}

// Called from threads that take no signal: an interrupted read goes on.
size_t PosixInputFile::readAt(char* buffer, size_t size, uint64_t offset) {
  for (;;) {
    ssize_t count = ::pread(fd_.get(), buffer, size, static_cast<off_t>(offset));
    if (count >= 0) return static_cast<size_t>(count);
    if (errno == EIO && size > RetryBytes) return readUpToFailure(buffer, size, offset);
    if (errno != EINTR) throw conditionFromErrno(errno, ReadOperation);
  }
}

// A file system may fail a whole request for one sector it cannot read (FUSE with direct I/O,
// a network file system), so where a read fails depends on how large it was and where it
// began, which differ from one way of reading the outline to another. Read again in records
// aligned to the file, up to the one that fails, the bytes before a failure are the same
// however the file is read. Raises the failure when not even the first piece can be read.
size_t PosixInputFile::readUpToFailure(char* buffer, size_t size, uint64_t offset) {
  size_t got = 0;
  while (got < size) {
    const uint64_t at = offset + got;
    const size_t piece = std::min(size - got, RetryBytes - static_cast<size_t>(at % RetryBytes));
    const ssize_t count = ::pread(fd_.get(), buffer + got, piece, static_cast<off_t>(at));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      if (got > 0) break;  // the failure is met by the next read, at its own place
      throw conditionFromErrno(errno, ReadOperation);
    }
    if (count == 0) break;
    got += static_cast<size_t>(count);
  }
  return got;
}

void PosixInputFile::seekTo(uint64_t offset) {
  if (::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
    throw conditionFromErrno(errno, ReadOperation);
  }
}

std::unique_ptr<ReadAhead> PosixInputFile::readAhead(size_t blockBytes, size_t blocks,
                                                     size_t onDemand, size_t onDemandBytes) {
  return BlockReader::start(*this, blockBytes, blocks, onDemand, onDemandBytes);
}

std::unique_ptr<WriteBehind> PosixOutputFile::writeBehind(size_t blockBytes, size_t blocks,
                                                          size_t recordBytes) {
  return BlockWriter::start(*this, blockBytes, blocks, recordBytes);
}

void PosixOutputFile::write(const char* data, size_t size) {
  if (fd_.get() < 0) throw ErrorCondition(cond::BadFileNumber, WriteOperation);
  const WriteResult result = writeAll(fd_.get(), data, size);
  if (result.end == WriteEnd::Written) return;
  if (result.end == WriteEnd::TookNothing) {
    throw ErrorCondition(cond::DiskMediaError, WriteOperation);  // no progress
  }
  throw conditionFromErrno(result.error, WriteOperation);
}

void PosixOutputFile::truncateToMultipleOf(size_t unit) {
  if (fd_.get() < 0 || unit == 0) return;
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) throw conditionFromErrno(errno, WriteOperation);
  auto size = static_cast<uint64_t>(st.st_size);
  if (size % unit == 0) return;
  if (::ftruncate(fd_.get(), static_cast<off_t>(size - size % unit)) != 0) {
    throw conditionFromErrno(errno, WriteOperation);
  }
}

void PosixOutputFile::close() {
  int fd = fd_.release();
  if (fd < 0) return;
  // On Linux the descriptor is gone even when close is interrupted; EINTR is no failure.
  if (::close(fd) != 0 && errno != EINTR) throw conditionFromErrno(errno, CloseOperation);
}

}  // namespace morvel
