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
#include <string>

#include "base/ascii.h"
#include "host/file_system.h"
#include "host/host_error.h"
#include "host/short_alias.h"
#include "host/signals.h"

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

  // Every read looks for a termination signal first: a long run of zero bytes in a sparse file
  // is read quickly but is long all the same.
  size_t read(char* buffer, size_t size) override {
    for (;;) {
      checkTermination();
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

  bool writesBehind() const override { return true; }  // only regular files are created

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
  checkTermination();  // once the run is ending, no directory is opened either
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
    checkTermination();  // a directory may hold a great many entries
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

// The file that `name` opens for reading: of the regular files equal to it but for the case of
// ASCII letters, the first bytewise (the one that keeps the name they share), else the
// long-named file whose short alias it is (ASCII case aside). One pass over the directory.
std::optional<std::string> findForReading(int directory, std::string_view name) {
  const bool mayBeAlias = name.find('~') != std::string_view::npos;
  std::optional<std::string> match;
  std::vector<std::string> visible;  // for the aliases, when the name can be one
  forEachEntry(directory, OpenReadOperation, [&](std::string_view entry, unsigned char type) {
    const bool better = (!match || entry < *match) && equalsIgnoringAsciiCase(entry, name);
    const bool listed = mayBeAlias && entry[0] != '.';
    if ((!better && !listed) || !isRegularFile(directory, entry, type)) return;
    if (better) match = std::string(entry);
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
    TerminationHold hold;  // nothing is opened once a termination signal has arrived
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
    std::optional<std::string> existing = findTarget(directory.get(), hostName);
    const std::string name = existing ? *existing : std::string(hostName);
    // Once a termination signal has arrived nothing is replaced or created; one that comes
    // while the entry is being replaced waits until the new file is in place.
    TerminationHold hold;
    if (existing) {
      // A regular file or a symbolic link (replaced, never followed) may go; anything else
      // (a directory, a FIFO, a socket, a device) stays, and the target is refused.
      struct stat entry;
      if (::fstatat(directory.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
          throw creationConditionFromErrno(EEXIST, CreateOperation);
        }
        struct stat st;
        if (::fstatat(directory.get(), name.c_str(), &st, 0) == 0 &&
            outline.sameFileAs(identityOf(st))) {
          throw ErrorCondition(cond::FileAlreadyOpen, CreateOperation);
        }
      }
    }
    // The new file is made beside the target and renamed into place, so the name always holds
    // a whole file and a run replacing it at the same time never finds it half gone.
    std::string made;
    Descriptor file(createBeside(directory.get(), made));
    if (file.get() < 0) throw creationConditionFromErrno(errno, CreateOperation);
    if (::renameat(directory.get(), made.c_str(), directory.get(), name.c_str()) != 0) {
      int error = errno;
      ::unlinkat(directory.get(), made.c_str(), 0);
      // What took the name meanwhile is refused as a directory in the way is.
      if (error == EISDIR || error == ENOTEMPTY) error = EEXIST;
      throw creationConditionFromErrno(error, CreateOperation);
    }
    const int fd = file.release();
    return std::make_unique<PosixOutputFile>(fd);
  }
};

}  // namespace

FileSystem& hostFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace morvel
