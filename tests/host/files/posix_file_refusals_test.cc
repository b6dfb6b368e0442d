// The real drives, on a private temporary directory: what the host refuses, and the end of a run.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "host/signals/signals.h"
#include "support/child_process.h"
#include "support/condition_of.h"
#include "support/host_files.h"
#include "support/posix_file_system_fixture.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(PosixFileSystemTest, ReadOnlyDirectoryIsPermissionDenied) {
  writeFile(drive_ / "old.txt", "old");
  fs::permissions(drive_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(root_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  auto attempt = [&] {
    return std::vector<int>{
        conditionOf([&] { files_.create(DriveB, "new.txt", FileIdentity{}); }),
        conditionOf([&] { files_.create(DriveB, "OLD.TXT", FileIdentity{}); }),
    };
  };
  const std::vector<int> denied{cond::PermissionDenied, cond::PermissionDenied};
  if (geteuid() != 0) {
    EXPECT_EQ(attempt(), denied);
  } else {
    // Permission bits do not stop root: the attempt runs as the unprivileged user "nobody".
    std::string status = inChild([&]() -> std::string {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
        return CannotSetUp;
      }
      return attempt() == denied ? "ok" : "not denied";
    });
    if (status == CannotSetUp) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_EQ(status, "ok");
  }
  EXPECT_EQ(readFile(drive_ / "old.txt"), "old");
  EXPECT_FALSE(fs::exists(drive_ / "new.txt"));
}

TEST_F(PosixFileSystemTest, NoDescriptorLeftIsTooManyFiles) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own checks need free descriptors";
#endif
  writeFile(drive_ / "x.tlo", "x");
  std::string status = inChild([&]() -> std::string {
    struct rlimit limit {
      64, 64
    };
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return CannotSetUp;
    while (dup(0) >= 0) {
    }
    if (errno != EMFILE) return CannotSetUp;
    if (conditionOf([&] { files_.openRead(DriveB, "x.tlo"); }) != cond::TooManyFiles) {
      return "openRead";
    }
    if (conditionOf([&] { files_.listFiles(DriveB); }) != cond::TooManyFiles) return "listFiles";
    if (conditionOf([&] { files_.create(DriveB, "y.txt", FileIdentity{}); }) !=
        cond::TooManyFiles) {
      return "create";
    }
    return "ok";
  });
  if (status == CannotSetUp) GTEST_SKIP() << "cannot exhaust the descriptors here";
  EXPECT_EQ(status, "ok");
  EXPECT_FALSE(fs::exists(drive_ / "y.txt"));
}

TEST_F(PosixFileSystemTest, ReadOnlyFileSystemIsWriteProtect) {
  std::string status = withTmpfs(drive_, "size=64k", [&]() -> std::string {
    writeFile(drive_ / "old.txt", "old");
    if (mount(nullptr, drive_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return CannotSetUp;
    }
    if (conditionOf([&] { files_.create(DriveB, "new.txt", FileIdentity{}); }) !=
        cond::DiskWriteProtect) {
      return "a new file";
    }
    if (conditionOf([&] { files_.create(DriveB, "OLD.TXT", FileIdentity{}); }) !=
        cond::DiskWriteProtect) {
      return "an old file";
    }
    if (readFile(drive_ / "old.txt") != "old") return "the old file changed";
    return "ok";
  });
  if (status == CannotSetUp) GTEST_SKIP() << "cannot mount a read-only tmpfs here";
  EXPECT_EQ(status, "ok");
}

// No room for the bytes: a full disk, and a file grown past the file-size limit (SIGXFSZ ignored,
// as the program ignores it), are both a full disk.
TEST_F(PosixFileSystemTest, NoRoomIsDiskFull) {
  const auto fill = [&]() -> std::string {
    auto out = files_.create(DriveB, "big.txt", FileIdentity{});
    std::string block(4096, 'x');
    int code = 0;
    size_t written = 0;
    for (int i = 0; i < 64 && code == 0; ++i) {
      code = conditionOf([&] { out->write(block.data(), block.size()); });
      if (code == 0) written += block.size();
    }
    if (code != cond::DiskFull) return "condition " + std::to_string(code);
    out->close();
    // What did fit stays in the file.
    size_t size = fs::file_size(drive_ / "big.txt");
    if (size < written || size == 0) return "size " + std::to_string(size);
    return "ok";
  };
  const std::string full = withTmpfs(drive_, "size=16k", fill);
  if (full == CannotSetUp) {
    std::cout << "skipped: cannot mount a small tmpfs here\n";
  } else {
    EXPECT_EQ(full, "ok") << "a full disk";
  }
  const std::string limited = inChild([&]() -> std::string {
    installSignalHandlers();
    const rlimit limit{20000, 20000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return CannotSetUp;
    return fill();
  });
  EXPECT_EQ(limited, "ok") << "past the file-size limit";
}

// Once a termination signal has arrived, no file is opened, replaced or created and no
// directory is listed: each step raises TerminationSignal and the drive stays as it was.
TEST_F(PosixFileSystemTest, NothingIsTouchedOnceTheRunIsEnding) {
  writeFile(drive_ / "out.txt", "kept");
  writeFile(drive_ / "notes.tlo", "outline");
  std::string report = inChild([&] {
    installSignalHandlers();
    raise(SIGTERM);
    int refused = 0;
    const std::function<void()> steps[] = {
        [&] { files_.create(DriveB, "out.txt", FileIdentity{}); },
        [&] { files_.create(DriveB, "new.txt", FileIdentity{}); },
        [&] { files_.openRead(DriveB, "notes.tlo"); },
        [&] { files_.listFiles(DriveB); },
    };
    for (const auto& step : steps) {
      try {
        step();
      } catch (const TerminationSignal& signal) {
        refused += signal.signalNumber == SIGTERM;
      }
    }
    return refused == 4 ? std::string("ok") : std::to_string(refused) + " of 4 refused";
  });
  EXPECT_EQ(report, "ok");
  EXPECT_EQ(readFile(drive_ / "out.txt"), "kept");
  EXPECT_FALSE(fs::exists(drive_ / "new.txt"));
}

}  // namespace
}  // namespace morvel::testing
