#include "host/streams/buffered_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace morvel {
namespace {

// A pipe whose read end is drained into `taken` by a thread of its own until the write end
// closes.
class DrainedPipe {
 public:
  DrainedPipe() {
    int ends[2];
    if (::pipe(ends) != 0) std::abort();
    read_ = ends[0];
    write_ = ends[1];
  }
  ~DrainedPipe() {
    closeWriteEnd();
    if (reader_.joinable()) reader_.join();
    ::close(read_);
  }
  int writeEnd() const { return write_; }
  int holds() const { return ::fcntl(write_, F_GETPIPE_SZ); }
  void startReading() {
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t count;
      while ((count = ::read(read_, buffer, sizeof buffer)) > 0) taken_.append(buffer, count);
    });
  }
  /// Everything written, once the writer is done.
  const std::string& taken() {
    closeWriteEnd();
    reader_.join();
    return taken_;
  }

 private:
  void closeWriteEnd() {
    if (write_ >= 0) ::close(write_);
    write_ = -1;
  }
  int read_ = -1;
  int write_ = -1;
  std::thread reader_;
  std::string taken_;
};

// Every way in (append, a room written in place, glyphs, single bytes), in pieces small and
// larger than the buffer, reaches the descriptor in order.
TEST(BufferedOutputTest, EveryWayInReachesTheOutputInOrder) {
  for (const size_t block : {size_t{16}, size_t{1000}, BufferedOutput::BlockBytes}) {
    DrainedPipe pipe;
    pipe.startReading();
    std::string expected;
    {
      BufferedOutput output(pipe.writeEnd(), block);
      for (int n = 0; n < 300; ++n) {
        const std::string text(static_cast<size_t>(n * 7 % 50), static_cast<char>('a' + n % 26));
        output.append(text);
        expected += text;
        const size_t size = static_cast<size_t>(n * 13 % 40);
        char* room = output.room(size);
        for (size_t i = 0; i < size; ++i) room[i] = static_cast<char>('0' + i % 10);
        expected.append(room, size / 2);
        output.commit(room + size / 2);  // only what was taken of the room
        output.appendGlyphs("\x01\xdb");
        expected += "\xe2\x98\xba\xe2\x96\x88";
        output.push_back('\n');
        expected += '\n';
      }
      const std::string longer(3 * block + 5, 'L');
      output.append(longer);
      expected += longer;
      char* room = output.room(2 * block + 9);
      std::fill_n(room, 2 * block + 9, 'R');
      output.commit(room + 2 * block + 9);
      expected.append(2 * block + 9, 'R');
      output.flush();
    }
    EXPECT_EQ(pipe.taken(), expected) << "blocks of " << block;
  }
}

// Standard output as the command line's job writes its screen: a pipe is grown only once there
// is something to write, and only by that output.
TEST(BufferedOutputTest, GrowsAPipeOnlyWhenAskedAndWhenWriting) {
  for (const bool grow : {false, true}) {
    DrainedPipe pipe;
    const int before = pipe.holds();
    ASSERT_LT(before, BufferedOutput::PipeBytes);
    pipe.startReading();
    BufferedOutput output(pipe.writeEnd(), BufferedOutput::BlockBytes, grow);
    output.flush();
    EXPECT_EQ(pipe.holds(), before) << "nothing written yet";
    output.append("text");
    output.flush();
    EXPECT_EQ(pipe.holds(), grow ? BufferedOutput::PipeBytes : before) << "grow " << grow;
    EXPECT_EQ(pipe.taken(), "text");
  }
  // Anything but a pipe is written as it is.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    BufferedOutput output(fileno(file), BufferedOutput::BlockBytes, true);
    output.append("into a file");
    output.flush();
  }
  std::rewind(file);
  char text[32] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, file), 11u);
  EXPECT_STREQ(text, "into a file");
  std::fclose(file);
}

}  // namespace
}  // namespace morvel
