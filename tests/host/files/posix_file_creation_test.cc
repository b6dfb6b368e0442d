// The real drives, on a private temporary directory: files made and replaced.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "support/condition_of.h"
#include "support/host_files.h"
#include "support/posix_file_system_fixture.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(PosixFileSystemTest, CreateMakesANewFileWithTheMatchingName) {
  // The mask belongs to the whole process. Setting 022 makes the 0644 expected below independent
  // of the caller's mask, which is put back as soon as the file exists.
  mode_t old = umask(022);
  auto out = files_.create(DriveB, "New.Txt", FileIdentity{});
  umask(old);
  out->write("abc", 3);
  out->write(std::string(100000, 'z').data(), 100000);
  out->close();
  out->close();  // twice does nothing
  EXPECT_EQ(readFile(drive_ / "New.Txt"), "abc" + std::string(100000, 'z'));
  EXPECT_EQ(fs::status(drive_ / "New.Txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Closing twice is harmless, but a write after closing raises a condition rather than being
  // dropped.
  EXPECT_EQ(conditionOf([&] { out->write("x", 1); }), cond::BadFileNumber);

  // An existing file is replaced under its own spelling, by an empty one.
  writeFile(drive_ / "Report.txt", "old contents");
  files_.create(DriveB, "REPORT.TXT", FileIdentity{})->close();
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"New.Txt", "Report.txt"}));
  EXPECT_EQ(readFile(drive_ / "Report.txt"), "");
}

// `Notes.tlo` and `notes.tlo`: the first bytewise keeps the name they share, which opens it and,
// as a print target, replaces it, typed in any case; the other is listed, opened and left
// alone by its alias.
TEST_F(PosixFileSystemTest, NamesEqualButForCaseAgreeInListingOpeningAndTarget) {
  // Made in the reverse of their bytewise order: 'N' sorts before 'n', so Notes.tlo keeps the
  // shared name although it came second.
  writeFile(drive_ / "notes.tlo", "lower");
  writeFile(drive_ / "Notes.tlo", "mixed");
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"NOTES~1.TLO", "Notes.tlo"}));
  // Typing notes.tlo exactly as the second file is spelled still opens the first one; only the
  // alias reaches the other, in either case.
  const struct {
    const char* typed;
    const char* bytes;
  } opens[] = {{"Notes.tlo", "mixed"}, {"notes.tlo", "mixed"},   {"NOTES.TLO", "mixed"},
               {"nOtEs.TlO", "mixed"}, {"NOTES~1.TLO", "lower"}, {"notes~1.tlo", "lower"}};
  for (const auto& o : opens) {
    EXPECT_EQ(readAll(*files_.openRead(DriveB, o.typed)), o.bytes) << o.typed;
  }
  for (const char* target : {"notes.tlo", "NOTES.TLO"}) {
    auto out = files_.create(DriveB, target, FileIdentity{});
    // Both names are 9 bytes long, and each pass writes the name it typed, so the contents show
    // that this very pass replaced the file.
    out->write(target, 9);
    out->close();
    EXPECT_EQ(readFile(drive_ / "Notes.tlo"), target);
    EXPECT_EQ(readFile(drive_ / "notes.tlo"), "lower");
    EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"NOTES~1.TLO", "Notes.tlo"}));
  }
}

// An entry of the target's name that is neither a regular file nor a symbolic link is refused
// as a directory is, and stays as it was.
TEST_F(PosixFileSystemTest, EntriesThatAreNoFilesAreNeverReplaced) {
  ASSERT_EQ(::mkfifo((drive_ / "fifo.txt").c_str(), 0644), 0);
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (drive_ / "sock.txt").string();
  // The path must be strictly shorter than the array, so that a zero from the initialization above
  // still ends it.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the entry in the directory, and it stays there after the descriptor is closed.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(listener);
  // Making a device node usually takes privileges. Where it fails, its case is skipped and one
  // entry fewer is expected at the end.
  const bool device = ::mknod((drive_ / "dev.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  fs::create_directory(drive_ / "dir.txt");

  const struct {
    const char* name;
    fs::file_type type;
  } entries[] = {{"FIFO.TXT", fs::file_type::fifo},
                 {"sock.txt", fs::file_type::socket},
                 {"dev.txt", fs::file_type::character},
                 {"Dir.Txt", fs::file_type::directory}};
  for (const auto& e : entries) {
    if (e.type == fs::file_type::character && !device) continue;  // no mknod here
    SCOPED_TRACE(e.name);
    EXPECT_EQ(conditionOf([&] { files_.create(DriveB, e.name, FileIdentity{}); }),
              cond::TooManyFiles);
    std::string host = e.name;
    // The entries were made in lower case while the typed names vary, so the name is lowered to
    // find the entry itself on the host.
    std::transform(host.begin(), host.end(), host.begin(), [](char c) { return std::tolower(c); });
    EXPECT_EQ(fs::symlink_status(drive_ / host).type(), e.type);
  }
  // Nothing is left behind by a refusal.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(drive_)) left.push_back(entry.path().filename());
  // A temporary file left by a refused create would raise this count.
  EXPECT_EQ(left.size(), device ? 4u : 3u);
}

// Two replacements of one target at the same time both succeed, and the file holds one whole
// job.
TEST_F(PosixFileSystemTest, ConcurrentReplacementsBothSucceed) {
  constexpr int Rounds = 300;
  const std::string jobs[] = {std::string(5000, 'a'), std::string(3000, 'b')};
  std::atomic<int> failures{0};
  // Conditions are caught and counted inside the thread, because an exception leaving a thread's
  // function ends the process. The count is atomic as both threads add to it.
  auto replace = [&](const std::string& job) {
    for (int i = 0; i < Rounds; ++i) {
      try {
        auto out = files_.create(DriveB, "OUT.TXT", FileIdentity{});
        out->write(job.data(), job.size());
        out->close();
      } catch (const ErrorCondition&) {
        ++failures;
      }
    }
  };
  std::thread first(replace, jobs[0]);
  std::thread second(replace, jobs[1]);
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
  // The jobs differ in letter and length, so a mixture matches neither: 3000 b's written over the
  // longer job would leave 2000 a's behind.
  std::string left = readFile(drive_ / "OUT.TXT");
  EXPECT_TRUE(left == jobs[0] || left == jobs[1]) << left.size() << " bytes";
  EXPECT_EQ(sortedListing(DriveB), std::vector<std::string>{"OUT.TXT"});
}

TEST_F(PosixFileSystemTest, TruncateKeepsOnlyWholeRecords) {
  struct Case {
    size_t written;
    size_t kept;
  };
  // Sizes are rounded down to a multiple of 128: 300 holds two whole records, so 256 bytes stay,
  // while 127 holds none and leaves an empty file.
  constexpr Case Cases[] = {{0, 0}, {127, 0}, {128, 128}, {300, 256}, {384, 384}};
  for (const Case& c : Cases) {
    auto out = files_.create(DriveB, "CUT.TXT", FileIdentity{});
    std::string bytes(c.written, 'r');
    out->write(bytes.data(), bytes.size());
    out->truncateToMultipleOf(128);
    out->close();
    EXPECT_EQ(readFile(drive_ / "CUT.TXT"), std::string(c.kept, 'r')) << c.written;
  }
}

TEST_F(PosixFileSystemTest, CreateReplacesLinksWithoutTouchingTheirTargets) {
  writeFile(root_ / "target", "keep me");
  fs::create_symlink(root_ / "target", drive_ / "out.txt");
  auto out = files_.create(DriveB, "OUT.TXT", FileIdentity{});
  out->write("new", 3);
  out->close();
  // The entry itself is replaced. Writing through the link would have changed the target, which is
  // checked below.
  EXPECT_FALSE(fs::is_symlink(drive_ / "out.txt"));
  EXPECT_EQ(readFile(drive_ / "out.txt"), "new");
  EXPECT_EQ(readFile(root_ / "target"), "keep me");

  // A dangling link is replaced as well, and nothing appears where it pointed.
  fs::create_symlink(root_ / "nowhere", drive_ / "dangling.txt");
  files_.create(DriveB, "dangling.txt", FileIdentity{})->close();
  // symlink_status does not follow links, so this shows that the entry is now a file and no longer
  // a link.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(drive_ / "dangling.txt")));
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));

  // A hard-linked twin of another file: the entry gets a new file, the twin keeps its bytes.
  writeFile(drive_ / "first.txt", "shared");
  // Both names share one file, so emptying it in place would empty first.txt too. Its bytes
  // survive only if second.txt gets a file of its own.
  fs::create_hard_link(drive_ / "first.txt", drive_ / "second.txt");
  files_.create(DriveB, "second.txt", FileIdentity{})->close();
  EXPECT_EQ(readFile(drive_ / "first.txt"), "shared");
  EXPECT_EQ(readFile(drive_ / "second.txt"), "");
}

TEST_F(PosixFileSystemTest, CreateRefusesTheOpenOutlineThroughAnyName) {
  const std::string bytes = ".ABCDE 1  heading\r\n\x1a";
  writeFile(drive_ / "o.tlo", bytes);
  fs::create_hard_link(drive_ / "o.tlo", drive_ / "hard.txt");
  // This link is relative and resolved from the drive's directory; the next is absolute and lies
  // outside it.
  fs::create_symlink("o.tlo", drive_ / "soft.txt");
  fs::create_symlink(drive_ / "o.tlo", root_ / "elsewhere");
  // Makes the parent directory drive C, number 3 below, so the outline can also be reached through
  // a link on another drive.
  setenv("MORVEL_DRIVE_C", root_.c_str(), 1);
  auto input = files_.openRead(DriveB, "o.tlo");
  // The identity comes from the open file and not from its name, which lets create recognize the
  // outline behind a hard link, a symbolic link or another spelling. The other tests pass an empty
  // identity.
  FileIdentity outline = input->identity();

  struct Attempt {
    int drive;
    const char* name;
  };
  for (Attempt a : {Attempt{DriveB, "O.TLO"}, Attempt{DriveB, "hard.txt"},
                    Attempt{DriveB, "SOFT.TXT"}, Attempt{3, "elsewhere"}}) {
    EXPECT_EQ(conditionOf([&] { files_.create(a.drive, a.name, outline); }), cond::FileAlreadyOpen)
        << a.name;
  }
  // A refusal has to come before anything is replaced: the bytes stay, both links are still links,
  // and the input opened earlier reads the whole outline.
  EXPECT_EQ(readFile(drive_ / "o.tlo"), bytes);
  EXPECT_EQ(readFile(drive_ / "hard.txt"), bytes);
  EXPECT_TRUE(fs::is_symlink(drive_ / "soft.txt"));
  EXPECT_TRUE(fs::is_symlink(root_ / "elsewhere"));
  EXPECT_EQ(readAll(*input), bytes);
}

TEST_F(PosixFileSystemTest, DirectoryInTheWayIsARefusalToCreate) {
  fs::create_directory(drive_ / "out.txt");
  // The name is typed here exactly as the directory is spelled, so the refusal does not depend on
  // matching another case.
  EXPECT_EQ(conditionOf([&] { files_.create(DriveB, "out.txt", FileIdentity{}); }),
            cond::TooManyFiles);
  EXPECT_TRUE(fs::is_directory(drive_ / "out.txt"));
}

}  // namespace
}  // namespace morvel::testing
