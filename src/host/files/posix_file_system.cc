// The drives and files of the Linux host: directories named by the environment, files matched
// without regard to the case of ASCII letters. The open files are posix_file.cc's, the
// replacement of a print target target_replacement.cc's.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "host/files/drive_directory.h"
#include "host/files/posix_file.h"
#include "host/files/short_alias.h"
#include "host/files/target_replacement.h"
#include "host/host_error.h"
#include "host/signals/signals.h"
#include "host/streams/descriptor.h"

namespace morvel {

namespace {

constexpr const char* ListFilesOperation = "FileSystem.listFiles";
constexpr const char* OpenReadOperation = "FileSystem.openRead";
constexpr const char* CreateOperation = "FileSystem.create";
constexpr const char* OpenPathOperation = "FileSystem.openPath";
constexpr const char* CreatePathOperation = "FileSystem.createPath";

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
                                     std::span<const FileIdentity> outlines) override {
    checkPlainName(hostName, CreateOperation);
    Descriptor directory(openDrive(drive, CreateOperation));
    return replaceTarget(directory.get(), hostName, outlines);
  }

  std::unique_ptr<InputFile> openPath(std::string_view path) override {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
      throw ErrorCondition(cond::FileNotFound, OpenPathOperation);
    }
    checkTermination();
    TerminationHold hold;  // nothing is opened once a termination signal has arrived
    // Without waiting: a FIFO would wait for a writer, and is refused below all the same.
    Descriptor file(
        ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) throw conditionFromErrno(errno, OpenPathOperation);
    struct stat st;
    if (::fstat(file.get(), &st) != 0) throw conditionFromErrno(errno, OpenPathOperation);
    if (!S_ISREG(st.st_mode)) throw ErrorCondition(cond::FileNotFound, OpenPathOperation);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
      throw conditionFromErrno(errno, OpenPathOperation);
    }
    return std::make_unique<PosixInputFile>(file.release(), identityOf(st));
  }

  std::unique_ptr<OutputFile> createPath(std::string_view path,
                                         std::span<const FileIdentity> outlines) override {
    const size_t slash = path.rfind('/');
    const std::string directoryPath = slash == std::string_view::npos ? "."
                                      : slash == 0                    ? "/"
                                                   : std::string(path.substr(0, slash));
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.find('\0') != std::string_view::npos ||
        directoryPath.find('\0') != std::string::npos) {
      throw ErrorCondition(cond::BadFileNumber, CreatePathOperation);
    }
    // "out/", "." and "..": a directory stands where the file would go.
    if (name.empty() || name == "." || name == "..") {
      throw creationConditionFromErrno(EEXIST, CreatePathOperation);
    }
    checkTermination();
    Descriptor directory(::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) throw conditionFromErrno(errno, CreatePathOperation);
    return replaceTarget(directory.get(), name, outlines, TargetMatch::Exact);
  }
};

}  // namespace

FileSystem& hostFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace morvel
