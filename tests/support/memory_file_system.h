// An in-memory FileSystem for unit tests: drives of named files, with failures to inject.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/interfaces/file_system.h"

namespace morvel::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  struct File {
    std::string name;
    std::string bytes;
    uint64_t inode;
  };

  /// Where host paths with a "/" are kept (`openPath`, `createPath`), each entry named by its
  /// whole path; a path without one is the entry of drive 0 spelt exactly so.
  static constexpr int PathDrive = -1;

  /// Adds (or replaces) a file on `drive` (0 = current directory).
  void addFile(int drive, const std::string& name, std::string bytes);
  /// Makes `drive` exist (empty). Drive 0 always exists; others exist once given a file or this.
  void addDrive(int drive);
  /// A second directory entry `alias` for the file `target` (a hard link).
  void addLink(int drive, const std::string& alias, const std::string& target);
  /// The bytes of the file whose name is exactly `name`, or nothing.
  std::optional<std::string> contents(int drive, const std::string& name) const;
  /// Names on the drive, in insertion order.
  std::vector<std::string> names(int drive) const;

  /// Failures to inject: the next `create` raises `code`; an OutputFile raises `code` once the
  /// file holds `limit` bytes (the bytes up to the limit are kept); reads raise `code` after
  /// `limit` bytes have been read.
  std::optional<int16_t> createFails;
  std::optional<std::pair<size_t, int16_t>> writeFailsAt;
  std::optional<std::pair<size_t, int16_t>> readFailsAt;
  /// How many write calls the output files received (to check that output goes in large blocks).
  size_t writeCalls = 0;
  /// When set, a read of `size` bytes hands out at most `readSize(size)` of them (at least one
  /// while any is left), so that lines can be made to straddle reads anywhere.
  std::function<size_t(size_t size)> readSize;
  /// False for a host that cannot tell files apart: every identity is invalid, so only names
  /// can show that a print target is the open outline.
  bool identifiesFiles = true;
  /// True for output files whose writes may go on a thread of their own (as a regular file's):
  /// their writeBehind is then the host's BlockWriter.
  bool writesBehind = false;
  /// True for input files whose reads may run ahead on a thread of their own (as a regular
  /// file's): their readAhead is then the host's BlockReader, and readSize and readFailsAt are
  /// asked on its thread.
  bool readsAhead = false;
  /// True for input files that may be read at offsets, from several threads at once (as a
  /// regular file's); such reads come short by the offset alone.
  bool readsAt = false;

  std::vector<std::string> listFiles(int drive) override;
  std::unique_ptr<InputFile> openRead(int drive, std::string_view hostName) override;
  using FileSystem::create;
  std::unique_ptr<OutputFile> create(int drive, std::string_view hostName,
                                     std::span<const FileIdentity> outlines) override;
  std::unique_ptr<InputFile> openPath(std::string_view path) override;
  std::unique_ptr<OutputFile> createPath(std::string_view path,
                                         std::span<const FileIdentity> outlines) override;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<File> file;
  };
  std::vector<Entry>& drive(int number, const char* operation);
  Entry* find(std::vector<Entry>& entries, std::string_view name);
  /// The entry spelt exactly `path`, and in `number` the drive that holds it.
  Entry* findPath(std::string_view path, int& number);
  /// A new file in place of `e` (or a new entry `hostName` of `entries`), as `create` makes it.
  std::unique_ptr<OutputFile> replace(std::vector<Entry>& entries, Entry* e,
                                      std::string_view hostName,
                                      std::span<const FileIdentity> outlines);

  std::map<int, std::vector<Entry>> drives_{{0, {}}};
  uint64_t nextInode_ = 1;
};

}  // namespace morvel::testing
