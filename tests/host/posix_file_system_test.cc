// The real drives, on a private temporary directory.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/error_condition.h"
#include "base/file_system.h"
#include "host/signals/signals.h"
#include "support/child_process.h"
#include "support/condition_of.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

namespace fs = std::filesystem;

// Calls read until it returns 0, so 0 has to mean the end of the file. With the 7-byte buffer a
// 19-byte file takes at least three reads before that one. Reading starts wherever the file
// stands, so a second call on the same file finds nothing more.
std::string readAll(InputFile& file) {
  std::string bytes;
  char buffer[7];  // small on purpose: several reads per file
  for (size_t n; (n = file.read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

// Tests reach the same directory in two ways: through files_ as DriveB, and directly by its host
// path drive_. Setting up one way and checking the other keeps an error in files_ from hiding
// itself.
class PosixFileSystemTest : public TemporaryDriveTest {
 protected:
  // Sorted so that no test depends on the order listFiles returns. The order is bytewise: capitals
  // come before '_', and '_' before small letters, which is how the expected lists below must be
  // written.
  std::vector<std::string> sortedListing(int drive) {
    std::vector<std::string> names = files_.listFiles(drive);
    std::sort(names.begin(), names.end());
    return names;
  }

  // A reference to an object the fixture does not own. Tests change the environment and the
  // directories under it and expect the next call to notice.
  FileSystem& files_ = hostFileSystem();
};

TEST_F(PosixFileSystemTest, MatchesWithoutCaseAndPrefersTheNameKept) {
  writeFile(drive_ / "report.tlo", "lower");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "REPORT.TLO")), "lower");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "Report.Tlo")), "lower");

  // Of two names equal but for case, the first bytewise keeps it, whatever the case typed.
  writeFile(drive_ / "REPORT.TLO", "upper");
  // 'R' is 0x52 and 'r' is 0x72, so REPORT.TLO comes first bytewise and now hides the older
  // report.tlo, even from someone who types that exact name.
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "REPORT.TLO")), "upper");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "report.tlo")), "upper");

  // Only regular files count: the exact name is a directory, the file differs in case.
  fs::create_directory(drive_ / "x.tlo");
  writeFile(drive_ / "X.TLO", "file");
  // The directory x.tlo matches byte for byte and still loses to X.TLO, so the kind of entry has
  // to be weighed before the exactness of the match.
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "x.tlo")), "file");
  fs::create_directory(drive_ / "dir.tlo");
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "DIR.TLO"); }), cond::FileNotFound);
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "none.tlo"); }), cond::FileNotFound);
  // Letters beyond ASCII are not folded.
  writeFile(drive_ / "\xc3\xa9t\xc3\xa9", "accent");
  // The typed letters end in 0x89 where the file has 0xA9. The gap is 0x20, as between ASCII
  // capitals and small letters, so folding by that bit alone would wrongly match here.
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "\xc3\x89t\xc3\x89"); }), cond::FileNotFound);
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "\xc3\xa9T\xc3\xa9")), "accent");

  fs::create_symlink("report.tlo", drive_ / "link.tlo");
  // The link is followed to report.tlo, which the host keeps apart from REPORT.TLO, hence "lower".
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "LINK.TLO")), "lower");
}

TEST_F(PosixFileSystemTest, IdentityIsTheHostFile) {
  writeFile(drive_ / "o.tlo", "outline");
  fs::create_hard_link(drive_ / "o.tlo", drive_ / "twin.tlo");
  writeFile(drive_ / "other.tlo", "outline");
  // The opened file is a temporary that is gone after this statement, so the identity must stay
  // usable without it. The comparisons below hold because o.tlo itself stays on the disk and keeps
  // its inode.
  FileIdentity outline = files_.openRead(DriveB, "o.tlo")->identity();
  struct stat st;
  ASSERT_EQ(stat((drive_ / "o.tlo").c_str(), &st), 0);
  EXPECT_TRUE(outline.valid);
  EXPECT_EQ(outline.inode, static_cast<uint64_t>(st.st_ino));
  EXPECT_TRUE(files_.openRead(DriveB, "TWIN.TLO")->identity().sameFileAs(outline));
  // The contents are equal here, so only the inode can tell the two files apart.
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
  // A link counts as what it leads to: link.tlo reaches a regular file and is listed, while
  // dangling.tlo reaches nothing and dirlink a directory. The empty a.tlo is listed too, since
  // size plays no part.
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"B.TXT", "a.tlo", "link.tlo"}));

  // The directory is replaced by a new one at the same path, so a listing must look the path up
  // again. An empty drive gives an empty list, not an error condition.
  fs::remove_all(drive_);
  fs::create_directory(drive_);
  EXPECT_TRUE(files_.listFiles(DriveB).empty());
}

// Names the 8 + 3 rules cannot reach are listed as short aliases, which open them; every other
// name is listed as the host keeps it.
TEST_F(PosixFileSystemTest, LongNamesHaveShortAliasesThatOpenThem) {
  // Numbers go out in bytewise order of the host names, skipping those that real names hold.
  // "Project Plan 2.tlo" sorts before "projectplan.tlo" and gets ~1; ~2 is taken by the real
  // PROJEC~2.TLO; "projectplan.tlo" gets ~3.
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
  // If directories were counted, projectdir.tlo would sort before projectplan.tlo, take ~3 and
  // push that file on to ~4.
  writeFile(drive_ / ".projecthidden.tlo", "hidden");

  // The aliases show the rules: blanks and inner dots are dropped, the rest is put in capitals and
  // cut to six characters, and each of the three Japanese characters, three bytes long, becomes
  // one '_'. notes.tlo needs an alias though it is short, because NOTES.TLO keeps the shared name.
  EXPECT_EQ(sortedListing(DriveB),
            (std::vector<std::string>{"BLANKL~1.TLO", "NOTES.TLO", "NOTES~1.TLO", "PROJEC~1.TLO",
                                      "PROJEC~2.TLO", "PROJEC~3.TLO", "R\xc3\xa9sum\xc3\xa9.TLO",
                                      "TWODOT~1.TLO", "___~1.TXT"}));

  // Aliases are matched without case like real names. In the accented name only the ASCII letters
  // differ in case, so it still matches.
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
  // Only ~1 to ~3 are in use for this prefix, so ~4 must not fall back to a neighbour.
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "PROJEC~4.TLO"); }), cond::FileNotFound);
  // The extension is part of the alias: the right stem and number with another extension opens
  // nothing.
  EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, "PROJEC~1.BAK"); }), cond::FileNotFound);

  // A target named like an alias is a new file of that name; the long-named file is untouched,
  // and its alias moves on past the new real name.
  files_.create(DriveB, "projec~1.tlo", FileIdentity{})->write("new", 3);
  // Had the target been resolved as an alias, this file would have been overwritten. There is no
  // close above, so the bytes must be in place once the temporary output file is gone.
  EXPECT_EQ(readFile(drive_ / "Project Plan 2.tlo"), "plan 2");
  EXPECT_EQ(readFile(drive_ / "projec~1.tlo"), "new");
  // Real names now hold 1 and 2, so the long names move to the next free numbers: "Project Plan
  // 2.tlo" from ~1 to ~3 and "projectplan.tlo" from ~3 to ~4. An alias is therefore good only
  // until the directory changes.
  std::vector<std::string> listed = sortedListing(DriveB);
  for (const char* name : {"PROJEC~3.TLO", "PROJEC~4.TLO", "projec~1.tlo"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  }
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "PROJEC~1.TLO")), "new");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "projec~3.tlo")), "plan 2");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "projec~4.tlo")), "plan");
}

TEST_F(PosixFileSystemTest, DrivesComeFromTheEnvironment) {
  // Runs the three entry points against one drive, so that each of them is shown to check the
  // drive for itself.
  auto allThree = [&](int drive) {
    return std::vector<int>{
        conditionOf([&] { files_.listFiles(drive); }),
        conditionOf([&] { files_.openRead(drive, "x.tlo"); }),
        conditionOf([&] { files_.create(drive, "x.txt", FileIdentity{}); }),
    };
  };
  const std::vector<int> notReady{cond::DiskNotReady, cond::DiskNotReady, cond::DiskNotReady};
  // Needs MORVEL_DRIVE_C to be unset when the test starts. The later cases change it between calls
  // on the same files_, so the value must be read anew for each call.
  EXPECT_EQ(allThree(3), notReady) << "unset MORVEL_DRIVE_C";
  setenv("MORVEL_DRIVE_C", "", 1);
  EXPECT_EQ(allThree(3), notReady) << "empty MORVEL_DRIVE_C";
  setenv("MORVEL_DRIVE_C", (root_ / "absent").c_str(), 1);
  EXPECT_EQ(allThree(3), notReady) << "missing directory";
  writeFile(root_ / "plain", "");
  setenv("MORVEL_DRIVE_C", (root_ / "plain").c_str(), 1);
  EXPECT_EQ(allThree(3), notReady) << "a file, not a directory";
  // Drives count from 1 for A, which makes 26 the letter Z.
  EXPECT_EQ(allThree(26), notReady) << "no drive beyond Y";

  writeFile(drive_ / "x.tlo", "on b");
  EXPECT_EQ(readAll(*files_.openRead(DriveB, "x.tlo")), "on b");
  EXPECT_EQ(conditionOf([&] { files_.openRead(1, "x.tlo"); }), cond::DiskNotReady)
      << "MORVEL_DRIVE_A is unset in the tests";

  // Drive 0 is the current directory.
  fs::path here = fs::current_path();
  fs::current_path(drive_);
  std::vector<std::string> current = files_.listFiles(0);
  // Drive 0 matches names without case too: the file is x.tlo.
  std::string read = readAll(*files_.openRead(0, "X.TLO"));
  fs::current_path(here);
  EXPECT_EQ(current, std::vector<std::string>{"x.tlo"});
  EXPECT_EQ(read, "on b");
}

TEST_F(PosixFileSystemTest, RefusesNamesThatLeaveTheDrive) {
  fs::create_directory(drive_ / "sub");
  // The file exists, so a refusal of "sub/x" comes from the form of the name and not from a
  // missing file.
  writeFile(drive_ / "sub" / "x", "");
  for (const char* name : {"", ".", "..", "sub/x", "../b/sub/x", "/etc/passwd"}) {
    // BadFileNumber rather than FileNotFound shows that the name was refused before any search for
    // it.
    EXPECT_EQ(conditionOf([&] { files_.openRead(DriveB, name); }), cond::BadFileNumber) << name;
    EXPECT_EQ(conditionOf([&] { files_.create(DriveB, name, FileIdentity{}); }),
              cond::BadFileNumber)
        << name;
  }
  EXPECT_TRUE(fs::exists(drive_ / "sub" / "x"));
}

TEST_F(PosixFileSystemTest, CreateMakesANewFileWithTheMatchingName) {
  // The mask is fixed so that the permissions checked below do not depend on who runs the tests:
  // 0666 without 022 is 0644. It is process-wide, so it is restored as soon as the file is made.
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
  // Closing twice is harmless, but writing after the close is an error and must not be dropped in
  // silence.
  EXPECT_EQ(conditionOf([&] { out->write("x", 1); }), cond::BadFileNumber);

  // An existing file is replaced under its own spelling, by an empty one.
  writeFile(drive_ / "Report.txt", "old contents");
  // Closing without a write is enough to replace the file, which is why it ends up empty.
  files_.create(DriveB, "REPORT.TXT", FileIdentity{})->close();
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"New.Txt", "Report.txt"}));
  EXPECT_EQ(readFile(drive_ / "Report.txt"), "");
}

// `Notes.tlo` and `notes.tlo`: the first bytewise keeps the name they share, which opens it and,
// as a print target, replaces it, typed in any case; the other is listed, opened and left
// alone by its alias.
TEST_F(PosixFileSystemTest, NamesEqualButForCaseAgreeInListingOpeningAndTarget) {
  writeFile(drive_ / "notes.tlo", "lower");
  writeFile(drive_ / "Notes.tlo", "mixed");
  // 'N' sorts before 'n', so Notes.tlo keeps the name and notes.tlo gets the alias.
  EXPECT_EQ(sortedListing(DriveB), (std::vector<std::string>{"NOTES~1.TLO", "Notes.tlo"}));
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
    // Both targets are 9 bytes long. The typed name serves as the contents, so the second round
    // cannot pass on what the first one left.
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
  // Strictly less, so that the zeroed address still ends in a null byte after the copy.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // bind is what creates the socket's directory entry; closing the listener afterwards does not
  // remove it.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(listener);
  // Making a device node usually takes privileges, so failure is remembered and that case is left
  // out instead of failing the test.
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
    // The entries were made with small letters and asked for in mixed case, so lowering the asked
    // name gives the host's spelling: FIFO.TXT becomes fifo.txt.
    std::transform(host.begin(), host.end(), host.begin(), [](char c) { return std::tolower(c); });
    // symlink_status looks at the entry without following or opening it; opening a fifo could
    // block.
    EXPECT_EQ(fs::symlink_status(drive_ / host).type(), e.type);
  }
  // Nothing is left behind by a refusal.
  std::vector<std::string> left;
  // Walks the host directory rather than calling listFiles, which would leave out hidden files and
  // entries that are not regular files.
  for (const auto& entry : fs::directory_iterator(drive_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left.size(), device ? 4u : 3u);
}

// Two replacements of one target at the same time both succeed, and the file holds one whole
// job.
TEST_F(PosixFileSystemTest, ConcurrentReplacementsBothSucceed) {
  constexpr int Rounds = 300;
  // The jobs differ in both letter and length, so a mixture, a cut job or a short one with the
  // tail of the longer behind it equals neither.
  const std::string jobs[] = {std::string(5000, 'a'), std::string(3000, 'b')};
  std::atomic<int> failures{0};
  auto replace = [&](const std::string& job) {
    for (int i = 0; i < Rounds; ++i) {
      try {
        auto out = files_.create(DriveB, "OUT.TXT", FileIdentity{});
        out->write(job.data(), job.size());
        out->close();
      } catch (const ErrorCondition&) {
        // Both threads count here, hence the atomic. The exception has to be caught inside the
        // thread, because one that escapes it ends the whole process.
        ++failures;
      }
    }
  };
  std::thread first(replace, jobs[0]);
  std::thread second(replace, jobs[1]);
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
  std::string left = readFile(drive_ / "OUT.TXT");
  EXPECT_TRUE(left == jobs[0] || left == jobs[1]) << left.size() << " bytes";
  EXPECT_EQ(sortedListing(DriveB), std::vector<std::string>{"OUT.TXT"});
}

TEST_F(PosixFileSystemTest, TruncateKeepsOnlyWholeRecords) {
  struct Case {
    size_t written;
    size_t kept;
  };
  // The length is rounded down: 300 bytes hold two whole records of 128 and keep 256, 127 hold
  // none, and 384 is exactly three and stays. The first case also writes zero bytes, which must be
  // accepted.
  constexpr Case Cases[] = {{0, 0}, {127, 0}, {128, 128}, {300, 256}, {384, 384}};
  for (const Case& c : Cases) {
    // Every case uses the same target, so each create must start from an empty file or the longer
    // remains would spoil the count.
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
  EXPECT_FALSE(fs::is_symlink(drive_ / "out.txt"));
  EXPECT_EQ(readFile(drive_ / "out.txt"), "new");
  EXPECT_EQ(readFile(root_ / "target"), "keep me");

  // A dangling link is replaced as well, and nothing appears where it pointed.
  fs::create_symlink(root_ / "nowhere", drive_ / "dangling.txt");
  files_.create(DriveB, "dangling.txt", FileIdentity{})->close();
  // symlink_status is needed here, since a plain status would follow a link that was still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(drive_ / "dangling.txt")));
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));

  // A hard-linked twin of another file: the entry gets a new file, the twin keeps its bytes.
  writeFile(drive_ / "first.txt", "shared");
  fs::create_hard_link(drive_ / "first.txt", drive_ / "second.txt");
  // Emptying the file in place would empty first.txt as well, because both names share one inode.
  // The name has to be given a new file instead.
  files_.create(DriveB, "second.txt", FileIdentity{})->close();
  EXPECT_EQ(readFile(drive_ / "first.txt"), "shared");
  EXPECT_EQ(readFile(drive_ / "second.txt"), "");
}

TEST_F(PosixFileSystemTest, CreateRefusesTheOpenOutlineThroughAnyName) {
  const std::string bytes = ".ABCDE 1  heading\r\n\x1a";
  writeFile(drive_ / "o.tlo", bytes);
  fs::create_hard_link(drive_ / "o.tlo", drive_ / "hard.txt");
  fs::create_symlink("o.tlo", drive_ / "soft.txt");
  fs::create_symlink(drive_ / "o.tlo", root_ / "elsewhere");
  // Makes the parent directory drive 3, so that a link lying outside drive B can be tried as a
  // target as well.
  setenv("MORVEL_DRIVE_C", root_.c_str(), 1);
  // Stays open, still unread, through all the attempts, so the last check can show that they did
  // not disturb it.
  auto input = files_.openRead(DriveB, "o.tlo");
  FileIdentity outline = input->identity();

  struct Attempt {
    int drive;
    const char* name;
  };
  for (Attempt a : {Attempt{DriveB, "O.TLO"}, Attempt{DriveB, "hard.txt"},
                    Attempt{DriveB, "SOFT.TXT"}, Attempt{3, "elsewhere"}}) {
    // Links are followed for this comparison, although a link to any other file is simply
    // replaced. The check must come before the replacement, or the link would already be lost.
    EXPECT_EQ(conditionOf([&] { files_.create(a.drive, a.name, outline); }), cond::FileAlreadyOpen)
        << a.name;
  }
  EXPECT_EQ(readFile(drive_ / "o.tlo"), bytes);
  EXPECT_EQ(readFile(drive_ / "hard.txt"), bytes);
  EXPECT_TRUE(fs::is_symlink(drive_ / "soft.txt"));
  EXPECT_TRUE(fs::is_symlink(root_ / "elsewhere"));
  // The closing 0x1A is expected back too: read passes it on like any other byte.
  EXPECT_EQ(readAll(*input), bytes);
}

// The condition is the one that running out of descriptors gives, so a caller cannot tell the two
// apart by the code alone.
TEST_F(PosixFileSystemTest, DirectoryInTheWayIsARefusalToCreate) {
  fs::create_directory(drive_ / "out.txt");
  EXPECT_EQ(conditionOf([&] { files_.create(DriveB, "out.txt", FileIdentity{}); }),
            cond::TooManyFiles);
  EXPECT_TRUE(fs::is_directory(drive_ / "out.txt"));
}

TEST_F(PosixFileSystemTest, ReadOnlyDirectoryIsPermissionDenied) {
  writeFile(drive_ / "old.txt", "old");
  fs::permissions(drive_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Gives 0755, so that another user can still pass through to the drive and is stopped by the
  // drive's own missing write permission.
  fs::permissions(root_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  // Kept as one function so that the same two attempts can run either here or in the child
  // process.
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
      // The order matters: the groups go first and the user last, because once the user is given
      // up the process may no longer change its groups.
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
  // The lowered limit and the used-up descriptors would break whatever runs next, so they are
  // confined to a child. It reports the step that went wrong as text.
  std::string status = inChild([&]() -> std::string {
    // A low limit, so that the loop below runs out after at most 64 descriptors.
    struct rlimit limit {
      64, 64
    };
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return CannotSetUp;
    while (dup(0) >= 0) {
    }
    // Only EMFILE proves that the descriptors are used up; dup also fails when descriptor 0 is
    // closed, and then the checks below would mean nothing.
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
    // Has to be written before the remount, after which nothing more can be stored here.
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
    // Compared inside the callback, where the tmpfs is known to be in place over the drive.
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
  // Runs in a child because the handlers and the arrived signal concern the whole process and
  // would end every later test.
  std::string report = inChild([&] {
    installSignalHandlers();
    // raise returns only after the handler has run, so every step below starts with the signal
    // already noted.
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
        // Adds 1 only for the right signal. A step that goes through, or reports another signal,
        // leaves the sum short of 4.
        refused += signal.signalNumber == SIGTERM;
      }
    }
    return refused == 4 ? std::string("ok") : std::to_string(refused) + " of 4 refused";
  });
  EXPECT_EQ(report, "ok");
  // Checked from the parent on the real directory, so the result does not rest on the child's
  // report alone.
  EXPECT_EQ(readFile(drive_ / "out.txt"), "kept");
  EXPECT_FALSE(fs::exists(drive_ / "new.txt"));
}

}  // namespace
}  // namespace morvel::testing
