// The print channel on real drives: a disk that fills up, one that cannot be written, and
// names that lead back to the open outline.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"
#include "support/child_process.h"
#include "support/condition_of.h"
#include "support/host_files.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

namespace fs = std::filesystem;

// Runs the print channel over the host's real file system, while printer ports and screen are test
// doubles. The declaration order matters: outline_ and channel_ are built from the members above
// them.
class DiskPrintTargetTest : public TemporaryDriveTest {
 protected:
  FileSystem& files_ = hostFileSystem();
  MemoryPrinterPorts ports_;
  RecordingScreen screen_;
  OutlineReader outline_{files_, ports_};
  PrintChannel channel_{files_, ports_, screen_};
};

TEST_F(DiskPrintTargetTest, FullDiskKeepsWholeRecords) {
  // The 2000 lines come to 72890 bytes with their line ends, more than four times the 16 KB of
  // this disk, so the job cannot fit.
  std::string result = withTmpfs(drive_, "size=16k", [&]() -> std::string {
    std::string written;
    channel_.open("B:FULL.TXT", outline_.openedOutline());
    // The close belongs inside the guarded steps: output is handed to the host in blocks, so a
    // failed write may show only when the last block goes out.
    int code = conditionOf([&] {
      for (int i = 0; i < 2000; ++i) {
        std::string line = "        " + std::to_string(i) + ": a line of the outline";
        written += line + "\r\n";
        channel_.writeText(line);
        channel_.endLine();
      }
      channel_.close();
    });
    if (code != cond::DiskFull) return "condition " + std::to_string(code);
    if (channel_.isOpen()) return "still open";
    std::string file = readFile(drive_ / "FULL.TXT");
    // An empty file would pass the test for whole records of 128 bytes, so it is ruled out
    // separately.
    if (file.empty() || file.size() % 128 != 0) return "size " + std::to_string(file.size());
    // Compares only as many bytes as the file kept, so the file must be an exact start of the
    // job's output, with no end mark or filler after it.
    if (written.compare(0, file.size(), file) != 0) return "not what was written";
    // Space is free again once the file is gone: the channel let go of it.
    fs::remove(drive_ / "FULL.TXT");
    channel_.open("B:AFTER.TXT", outline_.openedOutline());
    channel_.writeText("after");
    channel_.close();
    std::string after = readFile(drive_ / "AFTER.TXT");
    // The 5 bytes of text and the mark 1A make 6, and filler brings the record to 128.
    if (after.size() != 128 || after.compare(0, 6, "after\x1a") != 0) return "second file";
    return "ok";
  });
  if (result == CannotSetUp) GTEST_SKIP() << "cannot mount a small tmpfs here";
  EXPECT_EQ(result, "ok");
}

TEST_F(DiskPrintTargetTest, ReadOnlyDiskIsWriteProtect) {
  std::string result = withTmpfs(drive_, "size=64k", [&]() -> std::string {
    // Must come before the remount, after which nothing can be created here.
    writeFile(drive_ / "OLD.TXT", "old");
    if (mount(nullptr, drive_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return CannotSetUp;
    }
    // One name is new and the other matches an existing file in another letter case; both must
    // fail in open, before any text is written.
    for (const char* target : {"B:NEW.TXT", "B:old.txt"}) {
      int code = conditionOf([&] { channel_.open(target, outline_.openedOutline()); });
      // The parentheses make the right side a std::string first; two plain character pointers
      // cannot be added.
      if (code != cond::DiskWriteProtect) return target + (": " + std::to_string(code));
    }
    if (readFile(drive_ / "OLD.TXT") != "old") return "old file changed";
    return "ok";
  });
  if (result == CannotSetUp) GTEST_SKIP() << "cannot mount a read-only tmpfs here";
  EXPECT_EQ(result, "ok");
}

TEST_F(DiskPrintTargetTest, DirectoryWithoutWritePermissionIsPermissionDenied) {
  writeFile(drive_ / "OLD.TXT", "old");
  fs::permissions(drive_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Gives its outcome as text instead of using test macros, because it may run in a child process,
  // where a failed expectation would not reach the parent's test result.
  auto attempt = [&]() -> std::string {
    for (const char* target : {"B:NEW.TXT", "B:OLD.TXT"}) {
      int code = conditionOf([&] { channel_.open(target, outline_.openedOutline()); });
      if (code != cond::PermissionDenied) return target + (": " + std::to_string(code));
    }
    return "ok";
  };
  // Permission bits do not stop root: then the attempt runs as the unprivileged user "nobody".
  std::string result = geteuid() != 0 ? attempt() : inChild([&]() -> std::string {
    // The user id goes last: once it is given up, the process may no longer change its groups. The
    // child keeps this loss of rights away from the other tests.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
      return CannotSetUp;
    }
    return attempt();
  });
  if (result == CannotSetUp) GTEST_SKIP() << "cannot become an unprivileged user";
  EXPECT_EQ(result, "ok");
  EXPECT_EQ(readFile(drive_ / "OLD.TXT"), "old");
  EXPECT_FALSE(fs::exists(drive_ / "NEW.TXT"));
}

TEST_F(DiskPrintTargetTest, NameThatLeadsToTheOutlineIsRefused) {
  const std::string outline = ".    1  Budget\r\n.    2  Rent\r\n";
  writeFile(drive_ / "NOTES.TLO", outline);
  fs::create_hard_link(drive_ / "NOTES.TLO", drive_ / "hard.txt");
  // A relative link target is resolved from the link's own directory, so this one leads to the
  // NOTES.TLO beside it.
  fs::create_symlink("NOTES.TLO", drive_ / "soft.txt");
  fs::create_directory(root_ / "c");
  fs::create_symlink(drive_ / "NOTES.TLO", root_ / "c" / "OTHER.TXT");
  // Makes drive C: stand for the second directory, so that the outline can also be reached through
  // another drive.
  setenv("MORVEL_DRIVE_C", (root_ / "c").c_str(), 1);

  outline_.open("B:NOTES.TLO");
  for (const char* target :
       {"B:NOTES.TLO", "b:notes.tlo", "B:HARD.TXT", "B:soft.txt", "C:OTHER.TXT"}) {
    // The same name, another letter case, a hard link, a symbolic link and a link on another drive
    // must all be recognised as the one open file.
    EXPECT_EQ(conditionOf([&] { channel_.open(target, outline_.openedOutline()); }),
              cond::FileAlreadyOpen)
        << target;
    EXPECT_FALSE(channel_.isOpen()) << target;
  }
  // The expectations above do not leave the test when they fail, so the variable is removed before
  // later tests run.
  unsetenv("MORVEL_DRIVE_C");
  EXPECT_EQ(readFile(drive_ / "NOTES.TLO"), outline);
  EXPECT_TRUE(fs::is_symlink(drive_ / "soft.txt"));

  // With the outline closed, printing to the link replaces the link, not the file behind it.
  outline_.close();
  channel_.open("B:SOFT.TXT", outline_.openedOutline());
  channel_.writeText("printed");
  channel_.close();
  EXPECT_EQ(readFile(drive_ / "NOTES.TLO"), outline);
  EXPECT_FALSE(fs::is_symlink(drive_ / "soft.txt"));
  std::string printed = readFile(drive_ / "soft.txt");
  EXPECT_EQ(printed.size(), 128u);
  // The text's 7 bytes are followed directly by the mark, the eighth byte of the single record.
  EXPECT_EQ(printed.substr(0, 8), "printed\x1a");
}

}  // namespace
}  // namespace morvel::testing
