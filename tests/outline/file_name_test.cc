/*
 * Follows a typed file name through its two conversions: parseFileName splits code page 437 text
 * into a device, a drive and 11 blank-padded slots, and hostFileName turns such a FileSpec into a
 * UTF-8 host name. Either step refuses a name by throwing an ErrorCondition, so the table tests
 * check results and error codes in one loop. The last test compares parsed names with each other.
 */
#include "outline/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error_condition.h"

namespace morvel {
namespace {

// `code` 0: the name is taken, giving `device`, `drive` and the 11-byte `slots`.
struct NameCase {
  std::string name;
  // Otherwise the code of the ErrorCondition that must be thrown; the fields after it are then not
  // compared.
  int code;
  Device device;
  // 0 without a prefix or with "@:", otherwise the letter's place in the alphabet in either case:
  // "A:" gives 1 and "y:" gives 25.
  int drive;
  // Eight slots for the name part, then three for the extension, padded with blanks; all blank for
  // a device.
  std::string slots;
};

// The explicit length keeps the padding blanks in the comparison and needs no terminator after the
// slots.
std::string slotsOf(const FileSpec& denoted) { return std::string(denoted.name.data(), 11); }

// A point moves on to slot 9. In "AB..C" the second point finds slot 9 still next and changes
// nothing, so C lands there; in "AB.C.D" C has filled slot 9, and the second point is refused.
// "ABCDEFGHIJKLM.TLO" passes because its 11 slots are full before the point is reached.
TEST(FileSpecTest, NameRules) {
  static const NameCase Cases[] = {
      {"A:X.TLO", 0, Device::None, 1, "X       TLO"},
      {"y:x.tlo", 0, Device::None, 25, "x       tlo"},
      {"@:REPORT.TLO", 0, Device::None, 0, "REPORT  TLO"},
      {"REPORT.TLO", 0, Device::None, 0, "REPORT  TLO"},
      {"ABCDEFGH.TLO", 0, Device::None, 0, "ABCDEFGHTLO"},
      {"ABCDEFGHI.TLO", 52, Device::None, 0, ""},
      {"ABCDEFGHIJ.TLO", 52, Device::None, 0, ""},
      {"ABCDEFGHIJKLM.TLO", 0, Device::None, 0, "ABCDEFGHIJK"},
      {"ABCDEFGHIJK\x01", 0, Device::None, 0, "ABCDEFGHIJK"},  // not examined after slot 11
      {"ABCDEFGHI", 0, Device::None, 0, "ABCDEFGHI  "},
      {"AB.C.D", 52, Device::None, 0, ""},  // a point with slot 10 next
      {"AB.CD.E", 52, Device::None, 0, ""},
      {"AB..C", 0, Device::None, 0, "AB      C  "},
      {"name.", 0, Device::None, 0, "name       "},
      {".TLO", 52, Device::None, 0, ""},
      {"A:", 0, Device::None, 1, "           "},
      {"", 0, Device::None, 0, "           "},
      {"a b.c", 0, Device::None, 0, "a b     c  "},
      {"TAB\tX", 52, Device::None, 0, ""},
      {"X\x1f", 52, Device::None, 0, ""},
      {"\x82t\xe9.TLO", 0, Device::None, 0, "\x82t\xe9     TLO"},
      {"x:y:z", 0, Device::None, 24, "y:z        "},  // only the first colon counts
      {":X.TLO", 52, Device::None, 0, ""},
      {"Z:X.TLO", 52, Device::None, 0, ""},
      {"1:X.TLO", 52, Device::None, 0, ""},
      {"PRN:", 52, Device::None, 0, ""},
      {"LPT4:", 52, Device::None, 0, ""},
      {"KYBD", 0, Device::None, 0, "KYBD       "},  // without a colon it is a file name
      {"kybd:", 0, Device::Keyboard, 0, "           "},
      {"KYBD:.TLO", 52, Device::None, 0, ""},
      {"Scrn:", 0, Device::Screen, 0, "           "},
      {"cas1:ANY.THING", 0, Device::Cassette, 0, "           "},
      {"lpt1:X.TLO", 0, Device::Lpt1, 0, "           "},
      {"LPT2:", 0, Device::Lpt2, 0, "           "},
      {"LpT3:ABCDEFGHI.X", 52, Device::None, 0, ""},
      {"COM1:X.TLO", 0, Device::Com1, 0, "           "},
      {"com2:.\x01..", 0, Device::Com2, 0, "           "},  // only measured
      {"COM1:" + std::string(64, 'x'), 0, Device::Com1, 0, "           "},
      {"COM1:" + std::string(65, 'x'), 64, Device::None, 0, ""},
      {"COM2:" + std::string(65, '.'), 64, Device::None, 0, ""},
  };
  for (const NameCase& c : Cases) {
    try {
      FileSpec denoted = parseFileName(c.name, "test");
      EXPECT_EQ(c.code, 0) << "name [" << c.name << "] was taken";
      EXPECT_EQ(denoted.device, c.device) << "name [" << c.name << "]";
      EXPECT_EQ(denoted.drive, c.drive) << "name [" << c.name << "]";
      EXPECT_EQ(slotsOf(denoted), c.slots) << "name [" << c.name << "]";
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), c.code) << "name [" << c.name << "]";
      // The error carries the label that was handed to parseFileName.
      EXPECT_STREQ(e.operation(), "test");
    }
  }
}

TEST(FileSpecTest, HostFileNames) {
  struct HostCase {
    std::string name;
    std::string host;  // empty: refused with 52
  };
  static const HostCase Cases[] = {
      {"X.TLO", "X.TLO"},
      {"ABCDEFGHIJKLM.TLO", "ABCDEFGH.IJK"},
      {"notes", "notes"},
      {"notes.", "notes"},
      {"a b.c d", "a b.c d"},
      {"ABCDEFGHIJ", "ABCDEFGH.IJ"},
      {"\x82t\xe9.TLO", "\xc3\xa9t\xce\x98.TLO"},  // code page 437 as UTF-8
      {"A:", ""},
      {"", ""},
      {"a/b.TLO", ""},
      {"x.a/b", ""},
      {"/", ""},
      // A name part of blanks would make a hidden host name.
      {"   .TLO", ""},
      {" .env", ""},
      {"        .ENV", ""},
  };
  for (const HostCase& c : Cases) {
    // Parsed outside the try block: each name here must parse, so a refusal counts only when it
    // comes from hostFileName.
    FileSpec denoted = parseFileName(c.name, "test");
    try {
      std::string host = hostFileName(denoted, "test");
      EXPECT_EQ(host, c.host) << "name [" << c.name << "]";
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), cond::BadFileNumber) << "name [" << c.name << "]";
      EXPECT_TRUE(c.host.empty()) << "name [" << c.name << "] refused";
    }
  }
}

// Drive letters match in either case because both parse to the same number, while the slots must
// match exactly. A name without a prefix has drive 0, not 1, so it differs from the one on "A:". A
// device is no disk file, not even compared with itself.
TEST(FileSpecTest, SameDiskFile) {
  FileSpec a = parseFileName("A:X.TLO", "test");
  EXPECT_TRUE(a.sameDiskFile(parseFileName("a:X.TLO", "test")));
  EXPECT_FALSE(a.sameDiskFile(parseFileName("A:x.TLO", "test")));  // no change of case
  EXPECT_FALSE(a.sameDiskFile(parseFileName("X.TLO", "test")));
  EXPECT_FALSE(parseFileName("LPT1:", "test").sameDiskFile(parseFileName("LPT1:", "test")));
}

}  // namespace
}  // namespace morvel
