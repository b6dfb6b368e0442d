#include "output/print_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_condition.h"
#include "outline/outline_reader.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"

namespace morvel {
namespace {

using testing::MemoryFileSystem;
using testing::MemoryPrinterPorts;
using testing::RecordingScreen;

// One call on the channel, as the layout and the job cycle make them.
struct Step {
  enum Kind { Text, Blanks, End, FormFeed } kind;
  std::string text;
  int count = 0;
};
Step text(std::string t) { return {Step::Text, std::move(t)}; }
Step text(size_t n, char c) { return {Step::Text, std::string(n, c)}; }
Step blanks(int n) { return {Step::Blanks, {}, n}; }
const Step End{Step::End, {}};
const Step FormFeed{Step::FormFeed, {}};

void run(PrintChannel& channel, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Text:
        channel.writeText(step.text);
        break;
      case Step::Blanks:
        channel.writeBlanks(step.count);
        break;
      case Step::End:
        channel.endLine();
        break;
      case Step::FormFeed:
        channel.writeFormFeed();
        break;
    }
  }
}

std::string repeat(size_t n, char c) { return std::string(n, c); }

// No outline is open.
const OpenOutline NoOutline{};

// A disk file as the channel leaves it: the bytes, the mark 26, zeros to a whole record.
std::string records(std::string bytes) {
  bytes.push_back(26);
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

class PrintChannelTest : public ::testing::Test {
 protected:
  // Expects `call` to raise `code` from `operation`.
  template <typename Call>
  static void expectCondition(Call call, int code, std::string_view operation,
                              const std::string& context) {
    try {
      call();
      ADD_FAILURE() << context << ": no condition, expected " << code;
    } catch (const ErrorCondition& condition) {
      EXPECT_EQ(condition.code(), code) << context;
      EXPECT_EQ(std::string_view(condition.operation()), operation) << context;
    }
  }

  MemoryFileSystem files;
  MemoryPrinterPorts ports{2};  // this machine has no LPT3
  RecordingScreen screen{80};
  PrintChannel channel{files, ports, screen};
};

TEST_F(PrintChannelTest, PrinterByteRules) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
  };
  const Case cases[] = {
      {"a short line", {blanks(8), text("1: Budget"), End}, "        1: Budget\r\n"},
      {"line end after line end", {text("x"), End, End}, "x\r\n\r\n"},
      {"80 printable bytes end the line by themselves",
       {text(80, 'x'), End},
       repeat(80, 'x') + "\r\n\r\n"},
      {"61 bytes after a margin of 20 start a new line",
       {blanks(20), text(61, 'y'), End},
       repeat(20, ' ') + "\r\n" + repeat(61, 'y') + "\r\n"},
      {"60 bytes after a margin of 20 fit, then the automatic line end",
       {blanks(20), text(60, 'y'), End},
       repeat(20, ' ') + repeat(60, 'y') + "\r\n\r\n"},
      {"pieces without line ends run on until the fit rule breaks them",
       {blanks(8), text(30, 'a'), blanks(8), text(30, 'b'), blanks(8), text(30, 'c')},
       repeat(8, ' ') + repeat(30, 'a') + repeat(8, ' ') + repeat(30, 'b') + "\r\n" +
           repeat(8, ' ') + repeat(30, 'c')},
      {"a text too long for any line is not broken beforehand",
       {text(100, 'z')},
       repeat(80, 'z') + "\r\n" + repeat(20, 'z')},
      {"13 inside a text goes out as 13 10 and resets the column",
       {text("ab\rcd"), text(79, 'z')},
       "ab\r\ncd\r\n" + repeat(79, 'z')},
      {"10 inside a text goes out alone and keeps the column",
       {text(40, 'a'), text("\n"), text(40, 'b')},
       repeat(40, 'a') + "\n" + repeat(40, 'b') + "\r\n"},
      {"control bytes do not count as columns",
       {text(40, 'a'), text("\t\a"), text(40, 'b')},
       repeat(40, 'a') + "\t\a" + repeat(40, 'b') + "\r\n"},
      {"the form feed goes out alone and keeps the column",
       {text(30, 'a'), FormFeed, text(50, 'b')},
       repeat(30, 'a') + "\f" + repeat(50, 'b') + "\r\n"},
      {"empty texts send nothing and never end a line",
       {text(79, 'a'), text(""), blanks(0), text("b")},
       repeat(79, 'a') + "b\r\n"},
      {"bytes of 128 and above are printable",
       {text(79, 'a'), text("\xc4")},
       repeat(79, 'a') + "\xc4\r\n"},
  };
  for (const Case& c : cases) {
    MemoryPrinterPorts fresh;
    PrintChannel printer(files, fresh, screen);
    printer.open("LPT1:", NoOutline);
    run(printer, c.steps);
    printer.close();
    EXPECT_EQ(fresh.printer(1)->received, c.expected) << c.name;
  }
}

TEST_F(PrintChannelTest, PortColumnOutlivesTheChannel) {
  channel.open("LPT1:", NoOutline);
  channel.writeText(repeat(30, 'a'));
  channel.writeFormFeed();
  channel.close();
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);

  // The next job on LPT1 goes on counting from column 30; LPT2 has a column of its own.
  channel.open("lpt1:", NoOutline);
  channel.writeText(repeat(51, 'b'));
  channel.close();
  channel.open("LPT2:", NoOutline);
  channel.writeText(repeat(51, 'c'));
  channel.close();
  EXPECT_EQ(ports.printer(1)->received, repeat(30, 'a') + "\f\r\n" + repeat(51, 'b'));
  EXPECT_EQ(ports.printer(2)->received, repeat(51, 'c'));
}

TEST_F(PrintChannelTest, NothingGoesToThePrinterOnOpeningOrClosing) {
  channel.open("LPT1:", NoOutline);
  EXPECT_TRUE(channel.isOpen());
  channel.close();
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(ports.printer(1)->sendCalls, 0u);
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);
  channel.close();  // closing a closed channel does nothing
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);
}

TEST_F(PrintChannelTest, PrinterStatusBecomesACondition) {
  constexpr uint8_t TimeOut = PrinterStatus::TimeOut;
  constexpr uint8_t IoError = PrinterStatus::IoError;
  constexpr uint8_t PaperOut = PrinterStatus::PaperOut;
  struct Case {
    const char* name;
    size_t failingByte;
    uint8_t status;
    std::vector<Step> steps;
    int code;  // 0: no condition
    const char* operation;
    std::string delivered;
  };
  const Case cases[] = {
      {"paper out with an I/O error",
       3,
       PaperOut | IoError,
       {text("abcdef")},
       27,
       "PrintChannel.writeText",
       "abc"},
      {"an I/O error alone", 0, IoError, {text("abcdef")}, 25, "PrintChannel.writeText", ""},
      {"a time-out", 2, TimeOut, {text("abcdef")}, 24, "PrintChannel.writeText", "ab"},
      {"a time-out with an I/O error",
       2,
       TimeOut | IoError,
       {text("abcdef")},
       25,
       "PrintChannel.writeText",
       "ab"},
      {"paper out alone is no failure", 1, PaperOut, {text("abcdef")}, 0, "", "abcdef"},
      {"the line feed after a carriage return",
       3,
       IoError,
       {text("ab"), End},
       25,
       "PrintChannel.endLine",
       "ab\r"},
      {"the form feed",
       2,
       PaperOut | IoError,
       {text("ab"), FormFeed},
       27,
       "PrintChannel.writeFormFeed",
       "ab"},
      {"the line end the fit rule inserts",
       75,
       TimeOut,
       {text(75, 'a'), text(10, 'b')},
       24,
       "PrintChannel.writeText",
       repeat(75, 'a')},
      {"the automatic line end",
       81,
       IoError,
       {text(85, 'a')},
       25,
       "PrintChannel.writeText",
       repeat(80, 'a') + "\r"},
  };
  for (const Case& c : cases) {
    MemoryPrinterPorts fresh;
    fresh.printer(1)->statusAt[c.failingByte] = c.status;
    PrintChannel printer(files, fresh, screen);
    printer.open("LPT1:", NoOutline);
    if (c.code == 0) {
      EXPECT_NO_THROW(run(printer, c.steps)) << c.name;
    } else {
      expectCondition([&] { run(printer, c.steps); }, c.code, c.operation, c.name);
    }
    EXPECT_EQ(fresh.printer(1)->received, c.delivered) << c.name;
  }
}

TEST_F(PrintChannelTest, ColumnAfterAFailureCountsOnlyTheBytesThatWentOut) {
  ports.printer(1)->statusAt[10] = PrinterStatus::TimeOut;
  channel.open("LPT1:", NoOutline);
  EXPECT_THROW(channel.writeText(repeat(20, 'a')), ErrorCondition);
  channel.close();
  ports.printer(1)->statusAt.clear();
  // Ten bytes went out, so 70 more fit on the line and the 70th ends it.
  channel.open("LPT1:", NoOutline);
  channel.writeText(repeat(70, 'b'));
  channel.close();
  EXPECT_EQ(ports.printer(1)->received, repeat(10, 'a') + repeat(70, 'b') + "\r\n");
}

TEST_F(PrintChannelTest, OpeningDevicesAndBadNames) {
  struct Case {
    const char* target;
    int code;
  };
  constexpr Case cases[] = {
      {"LPT3:", 68},     {"KYBD:", 54}, {"CAS1:", 68},         {"COM1:", 68}, {"COM2:9600,N,8", 68},
      {"Z:OUT.TXT", 52}, {":OUT", 52},  {"ABCDEFGHI.TXT", 52}, {"LPTX:", 52}, {"B:OUT.TXT", 71},
  };
  for (const Case& c : cases) {
    expectCondition([&] { channel.open(c.target, NoOutline); }, c.code, "PrintChannel.open",
                    c.target);
    EXPECT_FALSE(channel.isOpen()) << c.target;
  }
  expectCondition([&] { channel.open("COM1:" + repeat(65, 'x'), NoOutline); }, 64,
                  "PrintChannel.open", "COM1: with 65 bytes");
  EXPECT_TRUE(files.names(0).empty());
}

TEST_F(PrintChannelTest, PrinterNameWithoutColonIsADiskFile) {
  channel.open("LPT1", NoOutline);
  channel.writeText("x");
  channel.close();
  EXPECT_EQ(ports.printer(1)->sendCalls, 0u);
  EXPECT_EQ(files.contents(0, "LPT1"), records("x"));
}

TEST_F(PrintChannelTest, ScreenFitRuleAndLineEnds) {
  struct Case {
    const char* name;
    int width;
    int startColumn;
    std::vector<Step> steps;
    std::string shown;
  };
  const std::string le(RecordingScreen::LineEnd);
  const Case cases[] = {
      {"texts that fit", 80, 0, {blanks(8), text("Budget"), End}, "        Budget" + le},
      {"a text too long for the rest of the row",
       40,
       0,
       {text(30, 'a'), text(11, 'b')},
       repeat(30, 'a') + le + repeat(11, 'b')},
      {"a text that just fits",
       40,
       0,
       {text(30, 'a'), text(10, 'b')},
       repeat(30, 'a') + repeat(10, 'b')},
      {"the cursor's column counts", 80, 75, {text(6, 'a')}, le + repeat(6, 'a')},
      {"a text wider than the screen is shown whole", 40, 0, {text(50, 'a')}, repeat(50, 'a')},
      {"the form feed is shown as its byte", 40, 39, {FormFeed}, "\f"},
      {"margin blanks take part in the fit rule",
       40,
       0,
       {text(30, 'a'), blanks(11)},
       repeat(30, 'a') + le + repeat(11, ' ')},
  };
  for (const Case& c : cases) {
    RecordingScreen fresh(c.width, c.startColumn);
    PrintChannel onScreen(files, ports, fresh);
    onScreen.open("scrn:", NoOutline);
    run(onScreen, c.steps);
    onScreen.close();
    EXPECT_EQ(fresh.shown, c.shown) << c.name;
  }
}

TEST_F(PrintChannelTest, DiskFileBytes) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string bytes;  // before the mark and the filler
  };
  const Case cases[] = {
      {"a completed job", {blanks(8), text("1: Budget"), End, FormFeed}, "        1: Budget\r\n\f"},
      {"an abandoned job has no form feed", {text("abc"), End}, "abc\r\n"},
      {"an empty job", {}, ""},
      {"no line is broken",
       {blanks(20), text(200, 'x'), End},
       repeat(20, ' ') + repeat(200, 'x') + "\r\n"},
      {"line spacing 0 gives one long line",
       {blanks(8), text(70, 'a'), blanks(8), text(70, 'b')},
       repeat(8, ' ') + repeat(70, 'a') + repeat(8, ' ') + repeat(70, 'b')},
      {"13 and 10 inside a text are written alone", {text("a\rb\nc")}, "a\rb\nc"},
      {"the mark fills the last byte of a record", {text(127, 'r')}, repeat(127, 'r')},
      {"a full record is followed by a record for the mark", {text(128, 'r')}, repeat(128, 'r')},
  };
  for (const Case& c : cases) {
    channel.open("OUT.TXT", NoOutline);
    run(channel, c.steps);
    channel.close();
    EXPECT_FALSE(channel.isOpen()) << c.name;
    EXPECT_EQ(files.contents(0, "OUT.TXT"), records(c.bytes)) << c.name;
  }
}

TEST_F(PrintChannelTest, DiskFileReplacesOnlyItsOwnName) {
  files.addFile(0, "out.txt", "old contents");
  files.addFile(0, "other.txt", "keep");
  files.addDrive(1);
  channel.open("OUT.TXT", NoOutline);
  channel.writeText("new");
  channel.close();
  channel.open("A:OUT.TXT", NoOutline);
  channel.close();
  EXPECT_EQ(files.contents(0, "out.txt"), records("new"));
  EXPECT_EQ(files.contents(0, "other.txt"), "keep");
  EXPECT_EQ(files.contents(1, "OUT.TXT"), records(""));
}

TEST_F(PrintChannelTest, LargeJobGoesToTheHostInFewWrites) {
  channel.open("BIG.TXT", NoOutline);
  const std::string line = repeat(66, 'w');
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    channel.writeBlanks(8);
    channel.writeText(line);
    channel.endLine();
    expected += repeat(8, ' ') + line + "\r\n";
  }
  channel.writeFormFeed();
  expected += "\f";
  channel.close();
  expected = records(expected);
  EXPECT_EQ(files.contents(0, "BIG.TXT"), expected);
  size_t blocks =
      (expected.size() + PrintChannel::DiskBlockBytes - 1) / PrintChannel::DiskBlockBytes;
  EXPECT_EQ(files.writeCalls, blocks);
}

// Hands create an invalid identity, as a host that cannot tell files apart would, so only the
// channel's own check of the name stands between the outline and the print target.
class NoIdentityFileSystem final : public FileSystem {
 public:
  explicit NoIdentityFileSystem(FileSystem& files) : files_(files) {}
  std::vector<std::string> listFiles(int drive) override { return files_.listFiles(drive); }
  std::unique_ptr<InputFile> openRead(int drive, std::string_view name) override {
    return files_.openRead(drive, name);
  }
  std::unique_ptr<OutputFile> create(int drive, std::string_view name,
                                     const FileIdentity&) override {
    return files_.create(drive, name, FileIdentity{});
  }

 private:
  FileSystem& files_;
};

TEST_F(PrintChannelTest, NeverOverwritesTheOpenOutline) {
  const std::string outlineBytes = ".    1  Budget\r\n";
  files.addFile(0, "NOTES.TLO", outlineBytes);
  files.addLink(0, "TWIN.TXT", "NOTES.TLO");

  NoIdentityFileSystem blind(files);
  OutlineReader blindOutline(blind, ports);
  PrintChannel blindChannel(blind, ports, screen);
  blindOutline.open("NOTES.TLO");
  expectCondition([&] { blindChannel.open("@:NOTES.TLO", blindOutline.openedOutline()); }, 55,
                  "PrintChannel.open", "same drive and name");

  OutlineReader outline(files, ports);
  outline.open("NOTES.TLO");
  for (const char* target : {"NOTES.TLO", "notes.tlo", "TWIN.TXT"}) {
    expectCondition([&] { channel.open(target, outline.openedOutline()); }, 55, "PrintChannel.open",
                    target);
    EXPECT_FALSE(channel.isOpen()) << target;
  }
  EXPECT_EQ(files.contents(0, "NOTES.TLO"), outlineBytes);
  EXPECT_EQ(files.contents(0, "TWIN.TXT"), outlineBytes);

  // Once the outline is closed, the same name is an ordinary print target.
  outline.close();
  channel.open("TWIN.TXT", outline.openedOutline());
  channel.close();
  EXPECT_EQ(files.contents(0, "NOTES.TLO"), outlineBytes);
  EXPECT_EQ(files.contents(0, "TWIN.TXT"), records(""));
}

TEST_F(PrintChannelTest, HostRefusesToCreate) {
  for (int16_t code : {cond::TooManyFiles, cond::PermissionDenied, cond::DiskWriteProtect}) {
    files.createFails = code;
    expectCondition([&] { channel.open("OUT.TXT", NoOutline); }, code, "PrintChannel.open",
                    "create fails with " + std::to_string(code));
    EXPECT_FALSE(channel.isOpen()) << code;
  }
}

TEST_F(PrintChannelTest, DiskFailureKeepsWholeRecordsAndClosesTheFile) {
  struct Case {
    const char* name;
    size_t limit;  // the host takes this many bytes, then fails (a record may be torn)
    int16_t code;
    size_t textBytes;  // written in texts of 100 bytes, then close
    const char* operation;
    size_t kept;
  };
  constexpr size_t Block = PrintChannel::DiskBlockBytes;
  constexpr Case cases[] = {
      {"disk full in the third block", 2 * Block + 1000, cond::DiskFull, 4 * Block,
       "PrintChannel.writeText", 2 * Block + 896},
      {"disk full at a block's edge", Block, cond::DiskFull, 3 * Block, "PrintChannel.writeText",
       Block},
      {"disk full in the first record", 100, cond::DiskFull, 2 * Block, "PrintChannel.writeText",
       0},
      {"disk full in the last record", 300, cond::DiskFull, 1000, "PrintChannel.close", 256},
      {"media error", Block + 5, cond::DiskMediaError, 2 * Block + 500, "PrintChannel.writeText",
       Block},
  };
  for (const Case& c : cases) {
    files.writeFailsAt = std::make_pair(c.limit, c.code);
    files.writeCalls = 0;
    std::string written;
    channel.open("OUT.TXT", NoOutline);
    expectCondition(
        [&] {
          for (size_t i = 0; i < c.textBytes; i += 100) {
            std::string piece(100, char('a' + (i / 100) % 26));
            written += piece;
            channel.writeText(piece);
          }
          channel.close();
        },
        c.code, c.operation, c.name);
    EXPECT_FALSE(channel.isOpen()) << c.name;
    std::string file = files.contents(0, "OUT.TXT").value_or("missing");
    EXPECT_EQ(file.size(), c.kept) << c.name;
    EXPECT_EQ(file, written.substr(0, c.kept)) << c.name;
    // The file is closed already: the cycle's close adds nothing and raises nothing.
    size_t calls = files.writeCalls;
    EXPECT_NO_THROW(channel.close()) << c.name;
    EXPECT_EQ(files.writeCalls, calls) << c.name;
    expectCondition([&] { channel.writeText("x"); }, 52, "PrintChannel.writeText", c.name);
  }
}

TEST_F(PrintChannelTest, WritingWhenNotOpen) {
  struct Case {
    Step step;
    const char* operation;
  };
  const Case cases[] = {
      {text("x"), "PrintChannel.writeText"},    {text(""), "PrintChannel.writeText"},
      {blanks(3), "PrintChannel.writeText"},    {End, "PrintChannel.endLine"},
      {FormFeed, "PrintChannel.writeFormFeed"},
  };
  for (const Case& c : cases) {
    expectCondition([&] { run(channel, {c.step}); }, 52, c.operation, c.operation);
  }
  EXPECT_NO_THROW(channel.close());
}

TEST_F(PrintChannelTest, DestroyingAnOpenChannelFinishesItsFile) {
  {
    PrintChannel shortLived(files, ports, screen);
    shortLived.open("OUT.TXT", NoOutline);
    shortLived.writeText("abc");
  }
  EXPECT_EQ(files.contents(0, "OUT.TXT"), records("abc"));
}

}  // namespace
}  // namespace morvel
