#include "host/terminal/batch_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "host/signals/signals.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"

namespace morvel {
namespace {

// A batch terminal reading `input` through a pipe and writing into a temporary file.
class BatchTerminalTest : public ::testing::Test {
 protected:
  void start(const std::string& input) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    input_ = fds[0];
    output_ = std::tmpfile();
    ASSERT_NE(output_, nullptr);
    terminal_ = std::make_unique<BatchTerminal>(input_, fileno(output_));
    console_ = std::make_unique<Console>(*terminal_, files_, clock_);
  }
  void TearDown() override {
    console_.reset();
    terminal_.reset();
    if (output_) std::fclose(output_);
    if (input_ >= 0) close(input_);
  }
  std::string output() {
    terminal_->flush();
    std::rewind(output_);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, output_)) > 0) text.append(buffer, n);
    return text;
  }

  int input_ = -1;
  std::FILE* output_ = nullptr;
  testing::MemoryFileSystem files_;
  testing::FakeClock clock_;
  std::unique_ptr<BatchTerminal> terminal_;
  std::unique_ptr<Console> console_;
};

TEST_F(BatchTerminalTest, DialogIsPlainTextWithTheAnswersEchoed) {
  start("notes\r\na,b\n  8\n");
  files_.addFile(0, "notes.TLO", "");
  files_.addFile(0, "caf\xc3\xa9.txt", "");
  console_->clearScreen();
  console_->placeCursor(4, 12);
  console_->showText("MORVEL", true);
  console_->listFiles();
  console_->showText("  TLO File to Print <CR to end>");
  EXPECT_EQ(console_->askAnswer(), "notes");
  console_->showText("  Indent");
  console_->showNumber(3);
  console_->showText("spaces/level ");
  EXPECT_EQ(console_->askAnswer(), "8");
  EXPECT_EQ(output(),
            "MORVEL\n"
            "notes   .TLO caf\xc3\xa9    .txt \n"
            "  TLO File to Print <CR to end>? notes\n"
            "  Indent 3 spaces/level ? a,b\n"
            "?Redo from start\n"
            "?   8\n");
}

TEST_F(BatchTerminalTest, NoControlByteButNewlineReachesTheOutput) {
  start("x\x1b[2J\x07\n");
  console_->showBytes(std::string("\x01\t\x07\x0c\x1b[31m\x1d\x1c\x7f\x80\xff\x00", 15));
  console_->showLineEnd();
  console_->beep();
  std::string answer = console_->askAnswer();
  EXPECT_EQ(answer, "x\x1b[2J\x07");
  std::string text = output();
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 32 || byte == '\n') << "control byte " << int(byte) << " in: " << text;
  }
  // ☺, the tab's blanks, nothing for bell, clearing and cursor moves; then the glyphs.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "\xe2\x98\xba       \xe2\x86\x90[31m\xe2\x8c\x82\xc3\x87\xc2\xa0 ");
  EXPECT_NE(text.find("? x\xe2\x86\x90[2J\xe2\x80\xa2\n"), std::string::npos) << text;
}

TEST_F(BatchTerminalTest, ARunWritesWhatItsBytesWriteOneByOne) {
  start("");
  std::string run;
  for (int byte = 0; byte < 256; ++byte) run.push_back(static_cast<char>(byte));
  run += "and text";
  for (char c : run) terminal_->drawChar(1, 1, static_cast<uint8_t>(c));
  const std::string oneByOne = output();
  terminal_->drawRun(1, 1, run);
  EXPECT_EQ(output(), oneByOne + oneByOne);
}

TEST_F(BatchTerminalTest, EndOfInputIsTheEmptyAnswer) {
  start("last line without a line end");
  EXPECT_EQ(console_->askAnswer(), "last line without a line end");
  EXPECT_EQ(console_->askAnswer(), "");
  EXPECT_EQ(console_->askAnswer(), "");
  EXPECT_EQ(output(), "? last line without a line end\n? \n? \n");
}

TEST_F(BatchTerminalTest, EmptyLineIsAnEmptyAnswerNotTheEnd) {
  start("\n\nabc\n");
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>(""));
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>(""));
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>("abc"));
  EXPECT_EQ(terminal_->readEntry(), std::nullopt);
}

TEST_F(BatchTerminalTest, LongLinesAreCutTo255) {
  std::string longLine(10000, 'x');
  start(longLine + "\n" + std::string(255, 'y') + "\r\n" + "next\n");
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>(std::string(255, 'x')));
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>(std::string(255, 'y')));
  EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>("next"));
}

// Lines are read as UTF-8 when every character of them has its code page 437 byte (the way a
// terminal takes typed characters), else byte for byte.
TEST_F(BatchTerminalTest, LinesOfUtf8GiveTheirCodePageBytes) {
  std::string e300, e255, e254;
  for (int i = 0; i < 300; ++i) e300 += "\xc3\xa9";
  for (int i = 0; i < 255; ++i) e255 += "\xc3\xa9";
  for (int i = 0; i < 254; ++i) e254 += "\xc3\xa9";
  const struct {
    std::string line;
    std::string entry;
  } cases[] = {
      {"R\xc3\xa9sum\xc3\xa9", "R\x82sum\x82"},                  // Résumé
      {"R\x82sum\x82", "R\x82sum\x82"},                          // not UTF-8: the bytes
      {"\xe2\x95\x94\xe2\x95\x90\xc3\x9f", "\xc9\xcd\xe1"},      // ╔═ß
      {"a\tb\xc3\xa9\x01", "a\tb\x82\x01"},                      // ASCII codes stay
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // € has no byte: all bytes
      {"\xe2\x8c\x82", "\xe2\x8c\x82"},                          // ⌂ is drawn, never typed
      {"\xe2\x98\xba", "\xe2\x98\xba"},                          // ☺ likewise
      {"\xc1\x81", "\xc1\x81"},                                  // overlong "A"
      {"\xe0\x83\xa9", "\xe0\x83\xa9"},                          // overlong "é"
      {"x\xf0\x9f\x98\x80", "x\xf0\x9f\x98\x80"},                // beyond the code page
      {"\xc3", "\xc3"},                                          // cut-off sequence
      {e300, std::string(255, '\x82')},                          // 255 characters kept
      {e255 + "\r", std::string(255, '\x82')},
      {e255 + "\xe2\x82\xac", std::string(255, '\x82')},  // the 256th is not looked at
      {e254 + "\xe2\x82\xac", (e254 + "\xe2\x82\xac").substr(0, 255)},
  };
  std::string input;
  for (const auto& c : cases) input += c.line + "\n";
  start(input);
  for (const auto& c : cases) {
    EXPECT_EQ(terminal_->readEntry(), std::optional<std::string>(c.entry)) << c.line;
  }
  EXPECT_EQ(terminal_->readEntry(), std::nullopt);
}

TEST_F(BatchTerminalTest, ThePollFindsNoKey) {
  start("typed ahead\n");
  EXPECT_EQ(console_->pollKey(), std::nullopt);
  EXPECT_EQ(console_->askAnswer(), "typed ahead");
}

// The job's poll after every heading answers from the signal flags while nothing is waiting;
// a break and then a termination that arrive between two headings are still seen at the next
// poll. In a child, since signals concern the whole process.
TEST_F(BatchTerminalTest, ThePollSeesABreakAndATerminationBetweenHeadings) {
  start("");
  EXPECT_EXIT(
      {
        installSignalHandlers();
        bool ok = terminal_->quiet() && console_->pollKey() == std::nullopt;
        raise(SIGINT);
        ok = ok && !terminal_->quiet() && console_->pollKey() == Key::character(3);
        ok = ok && terminal_->quiet() && console_->pollKey() == std::nullopt;
        raise(SIGTERM);
        ok = ok && !terminal_->quiet();
        try {
          (void)console_->pollKey();
          ok = false;
        } catch (const TerminationSignal& signal) {
          ok = ok && signal.signalNumber == SIGTERM;
        }
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A pipe as the output keeps the size its reader gave it through the dialog, and is grown to
// hold more once a print job's text is written, so that a long job meets its reader seldom.
TEST(BatchTerminalPipeTest, GrowsOnlyForAPrintJobsText) {
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const int given = fcntl(output[1], F_GETPIPE_SZ);
  ASSERT_GT(given, 0);
  ASSERT_LT(given, BufferedOutput::PipeBytes);
  const bool canGrow = fcntl(input[1], F_SETPIPE_SZ, BufferedOutput::PipeBytes) >= 0;
  {
    BatchTerminal terminal(input[0], output[1]);
    terminal.drawRun(1, 1, "the dialog");
    terminal.lineEnd();
    terminal.flush();
    EXPECT_EQ(fcntl(output[1], F_GETPIPE_SZ), given);
    TextSink& text = *terminal.plainText();
    text.append("a heading\n");
    text.flush();
    // A host that lets no pipe hold so much leaves it as it was.
    EXPECT_GE(fcntl(output[1], F_GETPIPE_SZ), canGrow ? BufferedOutput::PipeBytes : given);
  }
  char bytes[64] = {};
  EXPECT_EQ(read(output[0], bytes, sizeof bytes), 21);
  EXPECT_EQ(std::string(bytes), "the dialog\na heading\n");
  for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
}

// Output that cannot be written is a terminal gone away: the run ends as on SIGHUP, and nothing
// more is tried. Each case in a child of its own, since the ending concerns the whole process.
TEST(BatchTerminalDeathTest, UnwritableOutputEndsAsOnHangUp) {
  enum class Output { Full, ClosedPipe, ReadOnly };
  for (Output kind : {Output::Full, Output::ClosedPipe, Output::ReadOnly}) {
    EXPECT_EXIT(
        {
          installSignalHandlers();
          int output = -1;
          int fds[2];
          if (kind == Output::Full) output = open("/dev/full", O_WRONLY);
          if (kind == Output::ReadOnly) output = open("/dev/null", O_RDONLY);
          if (kind == Output::ClosedPipe && pipe(fds) == 0) {
            close(fds[0]);
            output = fds[1];
          }
          if (output < 0 || pipe(fds) != 0) std::_Exit(3);
          BatchTerminal terminal(fds[0], output);
          for (uint8_t byte : std::string("MORVEL")) terminal.drawChar(1, 1, byte);
          terminal.lineEnd();
          terminal.flush();
          bool ended = pendingTermination() == SIGHUP;
          bool refusesToRead = false;
          try {
            terminal.readEntry();
          } catch (const TerminationSignal& s) {
            refusesToRead = s.signalNumber == SIGHUP;
          }
          terminal.finish({});
          std::_Exit(ended && refusesToRead ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace morvel
