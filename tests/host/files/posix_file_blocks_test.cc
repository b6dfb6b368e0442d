// The host's files hand out its own reader and writer on threads (ReadAhead, WriteBehind).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/interfaces/file_system.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace morvel::testing {
namespace {

constexpr size_t Block = 4096;
constexpr size_t Blocks = 3;
constexpr size_t Record = 128;

// The i / 13 term lengthens the repeat from 26 bytes to 338, and 4096 is no multiple of that.
// Block 0 begins with 'a' and block 1 with 'x', so swapped or repeated blocks show up in a
// comparison.
std::string bytesOf(size_t size) {
  std::string bytes(size, ' ');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return bytes;
}

using PosixFileBlocks = TemporaryDriveTest;

// Read ahead from where the file stands: the bytes read before are not read again.
TEST_F(PosixFileBlocks, ARegularFileIsReadAheadFromWhereItStands) {
  // After the first 100 bytes 28583 remain, more than twice what three blocks of 4096 hold, so
  // blocks must be reused before the end.
  const std::string bytes = bytesOf(Block * 7 + 11);
  writeFile(drive_ / "IN.TXT", bytes);
  auto file = hostFileSystem().openRead(DriveB, "IN.TXT");
  char first[100];
  ASSERT_EQ(file->read(first, sizeof first), sizeof first);
  std::unique_ptr<ReadAhead> reader = file->readAhead(Block, Blocks);
  ASSERT_TRUE(reader);
  std::string got(first, sizeof first);
  // The 1 only lets the loop start; next() sets the size, and 0 means the end. The pointer can be
  // null then, and a std::string must not be built from null.
  for (size_t size = 1; size > 0;) {
    const char* block = reader->next(size);
    got.append(block == nullptr ? "" : std::string(block, size));
  }
  EXPECT_EQ(got, bytes);
}

TEST_F(PosixFileBlocks, ANewFileIsWrittenBehindInTheOrderHandedOver) {
  auto file = hostFileSystem().create(DriveB, "OUT.TXT", FileIdentity{});
  std::unique_ptr<WriteBehind> writer = file->writeBehind(Block, Blocks, Record);
  ASSERT_TRUE(writer);
  // Nine full blocks and a last one of 128 bytes, a single whole record.
  const std::string bytes = bytesOf(Block * 9 + Record);
  char* block = writer->firstBlock();
  for (size_t at = 0; at < bytes.size(); at += Block) {
    const size_t size = std::min(Block, bytes.size() - at);
    bytes.copy(block, size, at);
    // Filling goes on in the block handed back, as the old one now belongs to the writer.
    block = writer->handOver(block, size);
  }
  // finish() waits for the queued blocks; the writer then goes before the file it writes to is
  // closed.
  writer->finish();
  writer.reset();
  file->close();
  EXPECT_EQ(readFile(drive_ / "OUT.TXT"), bytes);
}

}  // namespace
}  // namespace morvel::testing
