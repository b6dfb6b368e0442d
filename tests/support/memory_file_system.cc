/*
 * Keeps each drive as an ordered list of entries that point to shared file objects. Opening hands
 * out a stream that shares the file object, so a stream already open keeps its old bytes when the
 * entry is given a new file. Streams also refer back to the file system for its switches and
 * failure settings, so it must outlive them. Creating a file puts a new object behind the entry
 * instead of emptying the old one, which is what keeps hard links and identities apart.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "base/error_condition.h"
#include "host/files/block_reader.h"
#include "host/files/block_writer.h"

namespace morvel::testing {

namespace {

class MemoryInput final : public InputFile {
 public:
  // The read failure is copied here, so changing readFailsAt later affects only files opened
  // afterwards; the other switches are looked up at each call.
  MemoryInput(std::shared_ptr<MemoryFileSystem::File> file, const MemoryFileSystem& owner)
      : file_(std::move(file)), owner_(owner), failAt_(owner.readFailsAt) {}
  size_t read(char* buffer, size_t size) override {
    // Raised only once the position has reached the limit; the read before it is cut short there.
    // With a limit of 10 and reads of 8, the caller gets 8 bytes, then 2, then the condition.
    if (failAt_ && position_ >= failAt_->first) throw ErrorCondition(failAt_->second, "read");
    // At least one byte is asked for, since a count of 0 would look like the end of the file.
    if (owner_.readSize) size = std::min(size, std::max<size_t>(1, owner_.readSize(size)));
    size_t end = std::min(file_->bytes.size(), position_ + size);
    if (failAt_) end = std::min(end, std::max(position_, failAt_->first));
    size_t count = end - position_;
    std::memcpy(buffer, file_->bytes.data() + position_, count);
    position_ = end;
    return count;
  }
  FileIdentity identity() const override {
    // Entries made by addLink share one File and so one inode, which makes their identities equal.
    return owner_.identifiesFiles ? FileIdentity{1, file_->inode, true} : FileIdentity{};
  }
  bool readsAhead() const override { return owner_.readsAhead; }
  // The host's own reader, on a thread, over this file: the fake stands in for the disk only.
  std::unique_ptr<ReadAhead> readAhead(size_t blockBytes, size_t blocks, size_t onDemand,
                                       size_t onDemandBytes) override {
    if (!owner_.readsAhead) return nullptr;
    return BlockReader::start(*this, blockBytes, blocks, onDemand, onDemandBytes);
  }
  bool readsAt() const override { return owner_.readsAt; }
  // Called from several threads at once: short reads by the offset alone, nothing shared
  // is changed.
  size_t readAt(char* buffer, size_t size, uint64_t offset) override {
    if (!owner_.readsAt) return InputFile::readAt(buffer, size, offset);
    if (failAt_ && offset >= failAt_->first) throw ErrorCondition(failAt_->second, "read");
    // The allowance grows with the offset and wraps: 1 byte at offset 0, 4093 at offset 4092, 1
    // again at 4093. Callers must loop, and the result doesn't depend on which thread reads first.
    size = std::min<size_t>(size, 1 + offset % 4093);
    size_t end = std::min<size_t>(file_->bytes.size(), offset + size);
    if (failAt_) end = std::min(end, failAt_->first);
    // An offset at or past the end gives 0; without this test the unsigned subtraction below would
    // wrap.
    if (end <= offset) return 0;
    std::memcpy(buffer, file_->bytes.data() + offset, end - offset);
    return end - offset;
  }
  void seekTo(uint64_t offset) override {
    if (!owner_.readsAt) InputFile::seekTo(offset);
    position_ = offset;
  }

 private:
  std::shared_ptr<MemoryFileSystem::File> file_;
  const MemoryFileSystem& owner_;
  std::optional<std::pair<size_t, int16_t>> failAt_;
  size_t position_ = 0;
};

class MemoryOutput final : public OutputFile {
 public:
  MemoryOutput(std::shared_ptr<MemoryFileSystem::File> file, MemoryFileSystem& owner)
      : file_(std::move(file)), owner_(owner) {}
  void write(const char* data, size_t size) override {
    if (closed_) throw ErrorCondition(cond::BadFileNumber, "write");
    ++owner_.writeCalls;
    // The limit counts the whole file, not this call. With a limit of 10 and 8 bytes held, a write
    // of 5 keeps 2 and then raises; a write of 2 just fits and succeeds.
    if (owner_.writeFailsAt) {
      size_t room = owner_.writeFailsAt->first > file_->bytes.size()
                        ? owner_.writeFailsAt->first - file_->bytes.size()
                        : 0;
      if (size > room) {
        file_->bytes.append(data, room);
        throw ErrorCondition(owner_.writeFailsAt->second, "write");
      }
    }
    file_->bytes.append(data, size);
  }
  void truncateToMultipleOf(size_t unit) override {
    // Rounds down, so the file never grows: 300 bytes with a unit of 128 become 256. The unit must
    // not be 0.
    file_->bytes.resize(file_->bytes.size() / unit * unit);
  }
  bool writesBehind() const override { return owner_.writesBehind; }
  std::unique_ptr<WriteBehind> writeBehind(size_t blockBytes, size_t blocks,
                                           size_t recordBytes) override {
    if (!owner_.writesBehind) return nullptr;
    return BlockWriter::start(*this, blockBytes, blocks, recordBytes);
  }
  // Nothing is flushed, because write has already put the bytes in the file; closing only makes
  // later writes raise BadFileNumber.
  void close() override { closed_ = true; }

 private:
  std::shared_ptr<MemoryFileSystem::File> file_;
  MemoryFileSystem& owner_;
  bool closed_ = false;
};

}  // namespace

void MemoryFileSystem::addFile(int drive, const std::string& name, std::string bytes) {
  auto& entries = drives_[drive];
  auto file = std::make_shared<File>(File{name, std::move(bytes), nextInode_++});
  for (Entry& e : entries) {
    if (e.name == name) {
      // The entry keeps its place in the listing order, while a link to the replaced file goes on
      // holding the old bytes.
      e.file = file;
      return;
    }
  }
  entries.push_back({name, file});
}

// Indexing the map creates the drive when it is missing and leaves an existing one as it is.
void MemoryFileSystem::addDrive(int drive) { drives_[drive]; }

void MemoryFileSystem::addLink(int drive, const std::string& alias, const std::string& target) {
  auto& entries = drives_[drive];
  for (Entry& e : entries) {
    if (e.name == target) {
      // The loop must end here, since push_back may move the entries it is walking over. A target
      // that isn't found adds nothing.
      entries.push_back({alias, e.file});
      return;
    }
  }
}

std::optional<std::string> MemoryFileSystem::contents(int drive, const std::string& name) const {
  auto it = drives_.find(drive);
  if (it == drives_.end()) return std::nullopt;
  for (const Entry& e : it->second) {
    if (e.name == name) return e.file->bytes;
  }
  return std::nullopt;
}

std::vector<std::string> MemoryFileSystem::names(int drive) const {
  std::vector<std::string> out;
  auto it = drives_.find(drive);
  if (it != drives_.end()) {
    for (const Entry& e : it->second) out.push_back(e.name);
  }
  return out;
}

std::vector<MemoryFileSystem::Entry>& MemoryFileSystem::drive(int number, const char* operation) {
  // Looked up with find, since indexing would create the missing drive instead of raising
  // DiskNotReady.
  auto it = drives_.find(number);
  if (it == drives_.end()) throw ErrorCondition(cond::DiskNotReady, operation);
  return it->second;
}

MemoryFileSystem::Entry* MemoryFileSystem::find(std::vector<Entry>& entries,
                                                std::string_view name) {
  // An exact spelling wins over an earlier entry that differs only in case; the second pass then
  // takes the first match in insertion order.
  for (Entry& e : entries) {
    if (e.name == name) return &e;
  }
  for (Entry& e : entries) {
    if (equalsIgnoringAsciiCase(e.name, name)) return &e;
  }
  return nullptr;
}

std::vector<std::string> MemoryFileSystem::listFiles(int number) {
  std::vector<std::string> out;
  for (const Entry& e : drive(number, "listFiles")) {
    // Names beginning with a point are left out here, though names() still reports them.
    if (!e.name.empty() && e.name[0] != '.') out.push_back(e.name);
  }
  return out;
}

std::unique_ptr<InputFile> MemoryFileSystem::openRead(int number, std::string_view hostName) {
  Entry* e = find(drive(number, "open"), hostName);
  if (!e) throw ErrorCondition(cond::FileNotFound, "open");
  return std::make_unique<MemoryInput>(e->file, *this);
}

std::unique_ptr<OutputFile> MemoryFileSystem::create(int number, std::string_view hostName,
                                                     std::span<const FileIdentity> outlines) {
  auto& entries = drive(number, "create");
  return replace(entries, find(entries, hostName), hostName, outlines);
}

std::unique_ptr<OutputFile> MemoryFileSystem::replace(std::vector<Entry>& entries, Entry* e,
                                                      std::string_view hostName,
                                                      std::span<const FileIdentity> outlines) {
  // Both refusals come before any change, so a failed create leaves the old file and its entry
  // intact. A new name can't clash with an open outline, as it has no file yet.
  for (const FileIdentity& outline : outlines) {
    if (e && identifiesFiles && outline.sameFileAs(FileIdentity{1, e->file->inode, true})) {
      throw ErrorCondition(cond::FileAlreadyOpen, "create");
    }
  }
  if (createFails) throw ErrorCondition(*createFails, "create");
  auto file = std::make_shared<File>(File{std::string(hostName), {}, nextInode_++});
  if (e) {
    // The stored spelling survives: creating "budget.txt" over "BUDGET.TXT" keeps the capitals.
    file->name = e->name;
    e->file = file;  // a new file in place of the entry; a hard-linked twin keeps the old one
  } else {
    // Adding an entry may move the others, but this branch runs only when `e` is null, so no
    // pointer into the list is left dangling.
    entries.push_back({std::string(hostName), file});
  }
  return std::make_unique<MemoryOutput>(file, *this);
}

MemoryFileSystem::Entry* MemoryFileSystem::findPath(std::string_view path, int& number) {
  // "a.txt" is looked for on drive 0 and "out/a.txt" on PathDrive. Indexing the map below creates
  // PathDrive on first use, so a path never raises DiskNotReady.
  number = path.find('/') == std::string_view::npos ? 0 : PathDrive;
  for (Entry& e : drives_[number]) {
    if (e.name == path) return &e;
  }
  return nullptr;
}

std::unique_ptr<InputFile> MemoryFileSystem::openPath(std::string_view path) {
  int number = 0;
  Entry* e = findPath(path, number);
  if (!e) throw ErrorCondition(cond::FileNotFound, "openPath");
  return std::make_unique<MemoryInput>(e->file, *this);
}

std::unique_ptr<OutputFile> MemoryFileSystem::createPath(std::string_view path,
                                                         std::span<const FileIdentity> outlines) {
  int number = 0;
  Entry* e = findPath(path, number);
  return replace(drives_[number], e, path, outlines);
}

}  // namespace morvel::testing
