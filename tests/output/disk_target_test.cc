#include "output/disk_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/files/block_writer.h"
#include "output/print_channel_fixture.h"

namespace morvel::testing {
namespace {

using DiskTargetTest = PrintChannelTest;

TEST_F(DiskTargetTest, DiskFileBytes) {
  // The bytes before the mark and the filler.
  const StepsCase Cases[] = {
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
  for (const StepsCase& c : Cases) {
    channel.open("OUT.TXT", NoOutline);
    run(channel, c.steps);
    channel.close();
    EXPECT_FALSE(channel.isOpen()) << c.name;
    EXPECT_EQ(files.contents(0, "OUT.TXT"), records(c.expected)) << c.name;
  }
}

TEST_F(DiskTargetTest, DiskFileReplacesOnlyItsOwnName) {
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

TEST_F(DiskTargetTest, LargeJobGoesToTheHostInFewWrites) {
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
  size_t blocks = (expected.size() + DiskTarget::BlockBytes - 1) / DiskTarget::BlockBytes;
  EXPECT_EQ(files.writeCalls, blocks);
}

// Texts, blanks and line ends that fit in the block are copied in place; the others go through
// the general step that writes full blocks out. Whichever way a piece goes, next to the edge of
// a block as much as in its middle, the file holds the same bytes.
TEST_F(DiskTargetTest, PiecesAtTheBlockEdgeAsInTheMiddle) {
  const std::vector<Step> pieces = {text("abcde"), End, blanks(3), text(""), blanks(40),
                                    text(70, 't'), End, blanks(0), FormFeed};
  for (size_t before = DiskTarget::BlockBytes - 80; before <= DiskTarget::BlockBytes + 2;
       ++before) {
    MemoryFileSystem fresh;
    PrintChannel disk(fresh, ports, screen);
    disk.open("EDGE.TXT", NoOutline);
    disk.writeText(repeat(before, 'x'));
    run(disk, pieces);
    disk.close();
    const std::string expected =
        repeat(before, 'x') + "abcde\r\n   " + repeat(40, ' ') + repeat(70, 't') + "\r\n\f";
    ASSERT_EQ(fresh.contents(0, "EDGE.TXT"), records(expected)) << before << " bytes before";
  }
}

TEST_F(DiskTargetTest, DiskFailureKeepsWholeRecordsAndClosesTheFile) {
  struct Case {
    const char* name;
    size_t limit;  // the host takes this many bytes, then fails (a record may be torn)
    int16_t code;
    size_t textBytes;  // written in texts of 100 bytes, then close
    const char* operation;
    size_t kept;
  };
  constexpr size_t Block = DiskTarget::BlockBytes;
  constexpr Case Cases[] = {
      {"disk full in the third block", 2 * Block + 1000, cond::DiskFull, 4 * Block,
       "PrintChannel.writeText", 2 * Block + 896},
      {"disk full at a block's edge", Block, cond::DiskFull, 3 * Block, "PrintChannel.writeText",
       Block},
      {"disk full in the first record", 100, cond::DiskFull, 2 * Block, "PrintChannel.writeText",
       0},
      {"disk full in the last record", 300, cond::DiskFull, 1000, "PrintChannel.writeText", 256},
      {"media error", Block + 5, cond::DiskMediaError, 2 * Block + 500, "PrintChannel.writeText",
       Block},
  };
  for (const Case& c : Cases) {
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

// A failed write is reported from writeText whichever call handed its block to the host: the
// text of a heading, a line end, blanks, the form feed or the close's mark, as on every path a
// job may take (where the blocks end is the target's own affair). Before a job ends on another
// condition, writeOut meets a failed write of what was printed.
TEST_F(DiskTargetTest, FailedWriteIsTheSameWhicheverCallFillsTheBlock) {
  constexpr size_t Block = DiskTarget::BlockBytes;
  const struct {
    const char* name;
    Step last;  // after a text that leaves one byte of the first block free
    bool close;
    bool writeOut;  // writeOut after the steps, in place of the close
  } cases[] = {
      {"a text", text(10, 't'), false, false},
      {"a line end", End, false, false},
      {"blanks", blanks(40), false, false},
      {"the form feed and the close", FormFeed, true, false},
      {"the close's mark", text(1, 'm'), true, false},
      {"what was printed, written out", text(1, 'm'), false, true},
  };
  for (const auto& c : cases) {
    MemoryFileSystem full;
    full.writeFailsAt = std::make_pair(Block - 500, cond::DiskFull);
    PrintChannel disk(full, ports, screen);
    disk.open("OUT.TXT", NoOutline);
    expectCondition(
        [&] {
          disk.writeText(repeat(Block - 1, 'x'));
          run(disk, {c.last});
          if (c.close) disk.close();
          if (c.writeOut) disk.writeOut();
        },
        cond::DiskFull, "PrintChannel.writeText", c.name);
    EXPECT_FALSE(disk.isOpen()) << c.name;
    EXPECT_EQ(full.contents(0, "OUT.TXT"), repeat((Block - 500) / 128 * 128, 'x')) << c.name;
  }
  // Written out, the bytes are on the host, and the job goes on to its close as ever.
  MemoryFileSystem quiet;
  PrintChannel disk(quiet, ports, screen);
  disk.open("OUT.TXT", NoOutline);
  disk.writeText("abc");
  EXPECT_NO_THROW(disk.writeOut());
  EXPECT_EQ(quiet.contents(0, "OUT.TXT"), "abc");
  disk.close();
  EXPECT_EQ(quiet.contents(0, "OUT.TXT"), records("abc"));
}

// A stream whose writes are sure to end (standard output into a regular file): written behind
// as a disk file is, never cut to whole records (it may hold more than the job's bytes), and
// failing once it holds `limit` bytes (0: never).
struct BehindStream {
  struct File final : OutputFile {
    explicit File(BehindStream& s) : stream(s) {}
    void write(const char* data, size_t size) override {
      ++stream.writeCalls;
      if (stream.limit > 0 && stream.bytes.size() + size > stream.limit) {
        stream.bytes.append(data, stream.limit - stream.bytes.size());
        throw ErrorCondition(stream.code, "OutputFile.write");
      }
      stream.bytes.append(data, size);
    }
    bool writesBehind() const override { return true; }
    std::unique_ptr<WriteBehind> writeBehind(size_t blockBytes, size_t blocks,
                                             size_t recordBytes) override {
      stream.wroteBehind = true;
      return BlockWriter::start(*this, blockBytes, blocks, recordBytes);
    }
    void close() override {}
    BehindStream& stream;
  };
  BehindStream(size_t l, int16_t c) : limit(l), code(c) {}
  std::unique_ptr<OutputFile> open() { return std::make_unique<File>(*this); }

  size_t limit;
  int16_t code;
  std::string bytes;
  size_t writeCalls = 0;
  bool wroteBehind = false;
};

// A long job to a file that writes behind: past the target's own first blocks a writer thread
// takes the blocks. The bytes are those of any job; a failed write is raised by a later
// hand-over, within as many blocks as the writer fills, or by close, and leaves the whole
// records before it.
TEST_F(DiskTargetTest, LongJobWrittenBehindKeepsItsBytesAndItsFailures) {
  struct Case {
    const char* name;
    size_t limit;  // 0: no failure
    int16_t code;
    size_t textBytes;  // written in texts of 100 bytes, then close
    const char* operation;
    size_t kept;
  };
  constexpr size_t Own = DiskTarget::OwnBlocks * DiskTarget::BlockBytes;
  constexpr size_t Block = DiskTarget::WriterBlockBytes;
  constexpr Case Cases[] = {
      {"no failure", 0, 0, Own + 5 * Block + 12300, nullptr, 0},
      {"disk full behind", Own + 2 * Block + 1000, cond::DiskFull, Own + 8 * Block,
       "PrintChannel.writeText", Own + 2 * Block + 896},
      {"media error at a block's edge", Own + 3 * Block, cond::DiskMediaError, Own + 8 * Block,
       "PrintChannel.writeText", Own + 3 * Block},
      {"disk full in the last block", Own + Block + 300, cond::DiskFull, Own + 2 * Block - 100,
       "PrintChannel.writeText", Own + Block + 256},
  };
  for (const Case& c : Cases) {
    MemoryFileSystem behind;
    behind.writesBehind = true;
    if (c.limit > 0) behind.writeFailsAt = std::make_pair(c.limit, c.code);
    PrintChannel disk(behind, ports, screen);
    disk.open("OUT.TXT", NoOutline);
    // The same job to a stream that writes behind (standard output into a regular file): the
    // bytes without the mark and the filler, and every byte that reached it kept.
    BehindStream stream(c.limit, c.code);
    std::string streamWritten;
    size_t streamDone = 0;
    {
      PrintChannel channel(files, ports, screen);
      channel.openStream(stream.open());
      auto job = [&] {
        for (; streamDone < c.textBytes; streamDone += 100) {
          std::string piece(100, char('a' + (streamDone / 100) % 26));
          streamWritten += piece;
          channel.writeText(piece);
        }
        channel.close();
      };
      if (c.operation == nullptr) {
        job();
        EXPECT_TRUE(stream.bytes == streamWritten) << c.name << ", stream";
        EXPECT_EQ(stream.writeCalls, DiskTarget::OwnBlocks + 6) << c.name << ", stream";
      } else {
        expectCondition(job, c.code, c.operation, std::string(c.name) + ", stream");
        const size_t failed = (c.limit - Own) / Block;
        EXPECT_LE(streamDone, Own + (failed + DiskTarget::WriterBlocks) * Block) << c.name;
        EXPECT_FALSE(channel.isOpen()) << c.name << ", stream";
        EXPECT_EQ(stream.bytes.size(), c.limit) << c.name << ", stream";
        EXPECT_TRUE(stream.bytes == streamWritten.substr(0, c.limit)) << c.name << ", stream";
      }
      EXPECT_TRUE(stream.wroteBehind) << c.name << ", stream";
    }
    std::string written;
    size_t done = 0;  // bytes of the texts that were taken
    auto job = [&] {
      for (; done < c.textBytes; done += 100) {
        std::string piece(100, char('a' + (done / 100) % 26));
        written += piece;
        disk.writeText(piece);
      }
      disk.close();
    };
    if (c.operation == nullptr) {
      job();
      EXPECT_TRUE(behind.contents(0, "OUT.TXT") == records(written)) << c.name;
      EXPECT_EQ(behind.writeCalls, DiskTarget::OwnBlocks + 6) << c.name;
      continue;
    }
    expectCondition(job, c.code, c.operation, c.name);
    // The failed block's hand-over is followed by at most as many as the writer has blocks.
    const size_t failed = (c.limit - Own) / Block;
    EXPECT_LE(done, Own + (failed + DiskTarget::WriterBlocks) * Block) << c.name << ": too late";
    EXPECT_FALSE(disk.isOpen()) << c.name;
    std::string file = behind.contents(0, "OUT.TXT").value_or("missing");
    EXPECT_EQ(file.size(), c.kept) << c.name;
    EXPECT_TRUE(file == written.substr(0, c.kept)) << c.name << ": not the job's start";
  }
}

}  // namespace
}  // namespace morvel::testing
