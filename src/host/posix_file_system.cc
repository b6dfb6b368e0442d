// The drives and files of the Linux host: directories named by the environment, files matched
// without regard to the case of ASCII letters.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/ascii.h"
#include "host/file_system.h"
#include "host/host_error.h"
#include "host/short_alias.h"

namespace morvel {

namespace {

constexpr const char* ListFilesOperation = "FileSystem.listFiles";
constexpr const char* OpenReadOperation = "FileSystem.openRead";
constexpr const char* CreateOperation = "FileSystem.create";
constexpr const char* ReadOperation = "InputFile.read";
constexpr const char* WriteOperation = "OutputFile.write";
constexpr const char* CloseOperation = "OutputFile.close";

// Owns one open file descriptor.
class Descriptor final {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

FileIdentity identityOf(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  size_t read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_.get(), buffer, size);
      if (count >= 0) return static_cast<size_t>(count);
      if (errno != EINTR) throw conditionFromErrno(errno, ReadOperation);
    }
  }
  FileIdentity identity() const override { return identity_; }

 private:
  Descriptor fd_;
  FileIdentity identity_;
};

class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(const char* data, size_t size) override {
    if (fd_.get() < 0) throw ErrorCondition(cond::BadFileNumber, WriteOperation);
    while (size > 0) {
      ssize_t count = ::write(fd_.get(), data, size);
      if (count < 0) {
        if (errno == EINTR) continue;
        throw conditionFromErrno(errno, WriteOperation);
      }
      if (count == 0) throw ErrorCondition(cond::DiskMediaError, WriteOperation);  // no progress
      data += count;
      size -= static_cast<size_t>(count);
    }
  }

  void truncateToMultipleOf(size_t unit) override {
    if (fd_.get() < 0 || unit == 0) return;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) throw conditionFromErrno(errno, WriteOperation);
    auto size = static_cast<uint64_t>(st.st_size);
    if (size % unit == 0) return;
    if (::ftruncate(fd_.get(), static_cast<off_t>(size - size % unit)) != 0) {
      throw conditionFromErrno(errno, WriteOperation);
    }
  }

  void close() override {
    int fd = fd_.release();
    if (fd < 0) return;
    // On Linux the descriptor is gone even when close is interrupted; EINTR is no failure.
    if (::close(fd) != 0 && errno != EINTR) throw conditionFromErrno(errno, CloseOperation);
  }

 private:
  Descriptor fd_;
};

// The open directory of a drive; a drive without its directory is not ready.
int openDrive(int drive, const char* operation) {
  const char* path = nullptr;
  if (drive == 0) {
    path = ".";
  } else if (drive >= 1 && drive <= 25) {
    char variable[] = "MORVEL_DRIVE_?";
    variable[sizeof variable - 2] = static_cast<char>('A' + drive - 1);
    path = std::getenv(variable);
  }
  if (path == nullptr || *path == '\0') throw ErrorCondition(cond::DiskNotReady, operation);
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw driveConditionFromErrno(errno, operation);
  return fd;
}

struct DirectoryCloser {
  void operator()(DIR* stream) const { ::closedir(stream); }
};

// Calls `visit(name, type)` for every entry of the directory, "." and ".." left out. `name` is
// NUL-terminated.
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
    errno = 0;
    struct dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name, entry->d_type);
  }
  if (errno != 0) throw conditionFromErrno(errno, operation);
}

bool isRegularFile(int directory, std::string_view name, unsigned char type) {
  if (type == DT_REG) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat st;
  return ::fstatat(directory, name.data(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(int directory, std::string_view name, unsigned char type) {
  if (type != DT_UNKNOWN) return type == DT_DIR;
  struct stat st;
  return ::fstatat(directory, name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// The entry that `name` denotes among those `accept` takes: the one spelt exactly so, else the
// first that differs only in the case of ASCII letters.
template <typename Accept>
std::optional<std::string> findEntry(int directory, std::string_view name, const char* operation,
                                     Accept accept) {
  std::optional<std::string> match;
  bool exact = false;
  forEachEntry(directory, operation, [&](std::string_view entry, unsigned char type) {
    if (exact || !equalsIgnoringAsciiCase(entry, name)) return;
    if (match && entry != name) return;
    if (!accept(entry, type)) return;
    match = std::string(entry);
    exact = entry == name;
  });
  return match;
}

void checkPlainName(std::string_view name, const char* operation) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    throw ErrorCondition(cond::BadFileNumber, operation);
  }
}

// Host names of the files the listing shows: the visible regular files of the directory.
std::vector<std::string> visibleFiles(int directory, const char* operation) {
  std::vector<std::string> names;
  forEachEntry(directory, operation, [&](std::string_view name, unsigned char type) {
    if (name[0] != '.' && isRegularFile(directory, name, type)) names.emplace_back(name);
  });
  return names;
}

// The file that `name` opens for reading: the regular file spelt exactly so, else the first
// that differs only in the case of ASCII letters, else the long-named file whose short alias it
// is (ASCII case aside). One pass over the directory.
std::optional<std::string> findForReading(int directory, std::string_view name) {
  const bool mayBeAlias = name.find('~') != std::string_view::npos;
  std::optional<std::string> match;
  bool exact = false;
  std::vector<std::string> visible;  // for the aliases, when the name can be one
  forEachEntry(directory, OpenReadOperation, [&](std::string_view entry, unsigned char type) {
    const bool better = !exact && (!match || entry == name) && equalsIgnoringAsciiCase(entry, name);
    const bool listed = mayBeAlias && entry[0] != '.';
    if ((!better && !listed) || !isRegularFile(directory, entry, type)) return;
    if (better) {
      match = std::string(entry);
      exact = entry == name;
    }
    if (listed) visible.emplace_back(entry);
  });
  if (match || !mayBeAlias) return match;
  std::vector<std::string> aliases = shortAliases(visible);
  for (size_t i = 0; i < visible.size(); ++i) {
    if (!aliases[i].empty() && equalsIgnoringAsciiCase(aliases[i], name)) {
      return std::move(visible[i]);
    }
  }
  return std::nullopt;
}

class PosixFileSystem final : public FileSystem {
 public:
  std::vector<std::string> listFiles(int drive) override {
    Descriptor directory(openDrive(drive, ListFilesOperation));
    std::vector<std::string> names = visibleFiles(directory.get(), ListFilesOperation);
    std::vector<std::string> aliases = shortAliases(names);
    for (size_t i = 0; i < names.size(); ++i) {
      if (!aliases[i].empty()) names[i] = std::move(aliases[i]);
    }
    return names;
  }

  std::unique_ptr<InputFile> openRead(int drive, std::string_view hostName) override {
    checkPlainName(hostName, OpenReadOperation);
    Descriptor directory(openDrive(drive, OpenReadOperation));
    std::optional<std::string> name = findForReading(directory.get(), hostName);
    if (!name) throw ErrorCondition(cond::FileNotFound, OpenReadOperation);
    Descriptor file(::openat(directory.get(), name->c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) throw conditionFromErrno(errno, OpenReadOperation);
    struct stat st;
    if (::fstat(file.get(), &st) != 0) throw conditionFromErrno(errno, OpenReadOperation);
    if (!S_ISREG(st.st_mode)) throw ErrorCondition(cond::FileNotFound, OpenReadOperation);
    return std::make_unique<PosixInputFile>(file.release(), identityOf(st));
  }

  std::unique_ptr<OutputFile> create(int drive, std::string_view hostName,
                                     const FileIdentity& outline) override {
    checkPlainName(hostName, CreateOperation);
    Descriptor directory(openDrive(drive, CreateOperation));
    // Any entry but a directory can be replaced: a symbolic link is replaced, never followed.
    std::optional<std::string> existing =
        findEntry(directory.get(), hostName, CreateOperation,
                  [&](std::string_view entry, unsigned char type) {
                    return !isDirectory(directory.get(), entry, type);
                  });
    std::string name(hostName);
    if (existing) {
      struct stat st;
      if (::fstatat(directory.get(), existing->c_str(), &st, 0) == 0 &&
          outline.sameFileAs(identityOf(st))) {
        throw ErrorCondition(cond::FileAlreadyOpen, CreateOperation);
      }
      if (::unlinkat(directory.get(), existing->c_str(), 0) != 0 && errno != ENOENT) {
        throw creationConditionFromErrno(errno, CreateOperation);
      }
      name = *existing;
    }
    int fd = ::openat(directory.get(), name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw creationConditionFromErrno(errno, CreateOperation);
    return std::make_unique<PosixOutputFile>(fd);
  }
};

}  // namespace

FileSystem& hostFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace morvel
