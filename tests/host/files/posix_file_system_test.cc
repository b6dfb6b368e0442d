// The real drives, on a private temporary directory: names, listings, aliases and drives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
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

TEST_F(PosixFileSystemTest, MatchesWithoutCaseAndPrefersTheNameKept) {
  writeFile(drive_ / "report.tlo", "lower");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "REPORT.TLO")), "lower");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "Report.Tlo")), "lower");

  // Of two names equal but for case, the first bytewise keeps it, whatever the case typed.
  writeFile(drive_ / "REPORT.TLO", "upper");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "REPORT.TLO")), "upper");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "report.tlo")), "upper");

  // Only regular files count: the exact name is a directory, the file differs in case.
  fs::create_directory(drive_ / "x.tlo");
  writeFile(drive_ / "X.TLO", "file");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "x.tlo")), "file");
  fs::create_directory(drive_ / "dir.tlo");
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "DIR.TLO"); }), cond::FileNotFound);
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "none.tlo"); }), cond::FileNotFound);
  // Letters beyond ASCII are not folded.
  writeFile(drive_ / "\xc3\xa9t\xc3\xa9", "accent");
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "\xc3\x89t\xc3\x89"); }), cond::FileNotFound);
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "\xc3\xa9T\xc3\xa9")), "accent");

  fs::create_symlink("report.tlo", drive_ / "link.tlo");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "LINK.TLO")), "lower");
}

TEST_F(PosixFileSystemTest, IdentityIsTheHostFile) {
  writeFile(drive_ / "o.tlo", "outline");
  fs::create_hard_link(drive_ / "o.tlo", drive_ / "twin.tlo");
  writeFile(drive_ / "other.tlo", "outline");
  FileIdentity outline = files_.openRead(DriveB, "o.tlo")->identity();
  struct stat st;
  ASSERT_EQ(stat((drive_ / "o.tlo").c_str(), &st), 0);
  EXPECT_TRUE(outline.valid);
  EXPECT_EQ(outline.inode, static_cast<uint64_t>(st.st_ino));
  EXPECT_TRUE(files_.openRead(DriveB, "TWIN.TLO")->identity().sameFileAs(outline));
  EXPECT_FALSE(files_.openRead(DriveB, "other.tlo")->identity().sameFileAs(outline));
}

TEST_F(PosixFileSystemTest, ListingShowsOnlyVisibleRegularFiles) {
  writeFile(drive_ / "a.tlo", "");
  writeFile(drive_ / "B.TXT", "x");
  writeFile(drive_ / ".hidden", "x");
  writeFile(drive_ / ".x.tlo", "x");
  fs::create_directory(drive_ / "sub.tlo");
  fs::create_symlink("a.tlo", drive_ / "link.tlo");
  fs::create_symlink("missing", drive_ / "dangling.tlo");
  fs::create_symlink("sub.tlo", drive_ / "dirlink");
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"B.TXT", "a.tlo", "link.tlo"}));

  fs::remove_all(drive_);
  fs::create_directory(drive_);
  EXPECT_TRUE(files_.listFiles(DriveB).empty());
}

// Names the 8 + 3 rules cannot reach are listed as short aliases, which open them; every other
// name is listed as the host keeps it.
TEST_F(PosixFileSystemTest, LongNamesHaveShortAliasesThatOpenThem) {
  const struct {
    const char* hostName;
    const char* bytes;
  } files[] = {
      {"projectplan.tlo", "plan"},
      {"Project Plan 2.tlo", "plan 2"},
      {"PROJEC~2.TLO", "real"},  // the alias ~2 of the prefix belongs to this file
      {"notes.tlo", "lower"},
      {"NOTES.TLO", "upper"},
      {"two.dots.tlo", "dots"},
      {" blank lead.tlo", "blank"},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", "japanese"},
      {"R\xc3\xa9sum\xc3\xa9.TLO", "resume"},
  };
  for (const auto& f : files) writeFile(drive_ / f.hostName, f.bytes);
  // Neither a directory nor a hidden file is a file that takes a number.
  fs::create_directory(drive_ / "projectdir.tlo");
  writeFile(drive_ / ".projecthidden.tlo", "hidden");

  EXPECT_EQ(sortedListing(DriveB),
            (std::vector<std::string>{"BLANKL~1.TLO", "NOTES.TLO", "NOTES~1.TLO", "PROJEC~1.TLO",
                                      "PROJEC~2.TLO", "PROJEC~3.TLO", "R\xc3\xa9sum\xc3\xa9.TLO",
                                      "TWODOT~1.TLO", "___~1.TXT"}));

  const struct {
    const char* typed;
    const char* bytes;
  } opens[] = {
      {"projec~1.tlo", "plan 2"}, {"PROJEC~3.TLO", "plan"}, {"Projec~3.Tlo", "plan"},
      {"projec~2.tlo", "real"},   {"twodot~1.tlo", "dots"}, {"BLANKL~1.TLO", "blank"},
      {"___~1.txt", "japanese"},  {"notes.tlo", "upper"},   {"R\xc3\xa9SUM\xc3\xa9.tlo", "resume"},
      {"Notes~1.Tlo", "lower"},
  };
  for (const auto& o : opens) {
    SCOPED_TRACE(o.typed);
    EXPECT_EQ(readAll(*files_.openRead(DriveB, o.typed)), o.bytes);
  }
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "PROJEC~4.TLO"); }), cond::FileNotFound);
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "PROJEC~1.BAK"); }), cond::FileNotFound);

  // A target named like an alias is a new file of that name; the long-named file is untouched,
  // and its alias moves on past the new real name.
  files_.create(DriveB, "projec~1.tlo", FileIdentity{})->write("new", 3);
  EXPECT_EQ(readFile(drive_ / "Project Plan 2.tlo"), "plan 2");
  EXPECT_EQ(readFile(drive_ / "projec~1.tlo"), "new");
  std::vector<std::string> listed = sortedListing(DriveB);
  for (const char* name : {"PROJEC~3.TLO", "PROJEC~4.TLO", "projec~1.tlo"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  }
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "PROJEC~1.TLO")), "new");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "projec~3.tlo")), "plan 2");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "projec~4.tlo")), "plan");
}

TEST_F(PosixFileSystemTest, DrivesComeFromTheEnvironment) {
  auto allThree = [&](int drive) {
    return std::vector<int>{
        conditionOf([&] { files_.listFiles(drive); }),
        conditionOf([&] { files_.openRead(drive, "x.tlo"); }),
        conditionOf([&] { files_.create(drive, "x.txt", FileIdentity{}); }),
    };
  };
  const std::vector<int> notReady{cond::DiskNotReady, cond::DiskNotReady, cond::DiskNotReady};
  EXPECT_EQ(allThree(3), notReady) << "unset MORVEL_DRIVE_C";
  setenv("MORVEL_DRIVE_C", "", 1);
  EXPECT_EQ(allThree(3), notReady) << "empty MORVEL_DRIVE_C";
  setenv("MORVEL_DRIVE_C", (root_ / "absent").c_str(), 1);
  EXPECT_EQ(allThree(3), notReady) << "missing directory";
  writeFile(root_ / "plain", "");
  setenv("MORVEL_DRIVE_C", (root_ / "plain").c_str(), 1);
  EXPECT_EQ(allThree(3), notReady) << "a file, not a directory";
  EXPECT_EQ(allThree(26), notReady) << "no drive beyond Y";

  writeFile(drive_ / "x.tlo", "on b");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "x.tlo")), "on b");
  EXPECT_EQ(conditionOf([&] { files_.openRead(1, "x.tlo"); }), cond::DiskNotReady)
      << "MORVEL_DRIVE_A is unset in the tests";

  // Drive 0 is the current directory.
  fs::path here = fs::current_path();
  fs::current_path(drive_);
  std::vector<std::string> current = files_.listFiles(0);
  std::string read = readAll(*files_.openRead(0, "X.TLO"));
  fs::current_path(here);
  EXPECT_EQ(current, std::vector<std::string>{"x.tlo"});
  EXPECT_EQ(read, "on b");
}

TEST_F(PosixFileSystemTest, RefusesNamesThatLeaveTheDrive) {
  fs::create_directory(drive_ / "sub");
  writeFile(drive_ / "sub" / "x", "");
  for (const char* name : {"", ".", "..", "sub/x", "../b/sub/x", "/etc/passwd"}) {
    EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, name); }), cond::BadFileNumber) << name;
    EXPECT_EQ(conditionOf([&] { files_.create(DriveB, name, FileIdentity{}); }),
              cond::BadFileNumber)
        << name;
  }
  EXPECT_TRUE(fs::exists(drive_ / "sub" / "x"));
}

}  // namespace
}  // namespace morvel::testing
