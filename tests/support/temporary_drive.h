// Private temporary directories for tests that work on the real host.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace morvel::testing {

/// A new empty directory under /tmp, removed with everything in it (whatever its permissions)
/// when the object goes.
class TemporaryDirectory final {
 public:
  TemporaryDirectory() {
    std::string pattern = "/tmp/morvel-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(path_, ignored);
  }

  /// Empty when the directory could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A fixture whose drive B is the directory `drive_` (MORVEL_DRIVE_B), inside the temporary
/// directory `root_`; MORVEL_DRIVE_C is unset.
class TemporaryDriveTest : public ::testing::Test {
 protected:
  static constexpr int DriveB = 2;

  void SetUp() override {
    ASSERT_FALSE(directory_.path().empty()) << "no temporary directory";
    std::filesystem::create_directory(drive_);
    setenv("MORVEL_DRIVE_B", drive_.c_str(), 1);
    unsetenv("MORVEL_DRIVE_C");
  }
  void TearDown() override {
    unsetenv("MORVEL_DRIVE_B");
    unsetenv("MORVEL_DRIVE_C");
  }

  TemporaryDirectory directory_;
  const std::filesystem::path root_ = directory_.path();
  const std::filesystem::path drive_ = root_ / "b";
};

}  // namespace morvel::testing
