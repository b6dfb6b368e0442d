/*
 * Checks the bytes PrintChannel sends to a printer port and the conditions it raises when the port
 * reports a failure. A run of steps goes through a channel opened on LPT1: or LPT2:, and the
 * memory port records what arrived. The column belongs to the port and survives closing the
 * channel, so tests that need column 0 build new ports, while others use two jobs in a row to show
 * the count going on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/print_channel_fixture.h"

namespace morvel::testing {
namespace {

using PrinterTargetTest = PrintChannelTest;

TEST_F(PrinterTargetTest, PrinterByteRules) {
  // Two rules meet here. Before a text, a line end is inserted when column plus length exceeds 80
  // and the column is not 0: 20 + 61 = 81 breaks, 20 + 60 = 80 does not. The 80th printable byte
  // then ends the line by itself, so a following End gives an empty line. In the pieces case the
  // column is 8 + 30 + 8 + 30 = 76, and it is the next margin of 8 that breaks the line. After
  // "ab\rcd" the column is 2, so 79 more bytes do not fit.
  const StepsCase Cases[] = {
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
  for (const StepsCase& c : Cases) {
    // New ports for each case start at column 0; on shared ports the column left by one case would
    // shift the line breaks of the next.
    MemoryPrinterPorts fresh;
    PrintChannel printer(files, fresh, screen);
    printer.open("LPT1:", NoOutline);
    run(printer, c.steps);
    printer.close();
    EXPECT_EQ(fresh.printer(1)->received, c.expected) << c.name;
  }
}

TEST_F(PrinterTargetTest, PortColumnOutlivesTheChannel) {
  channel.open("LPT1:", NoOutline);
  channel.writeText(repeat(30, 'a'));
  channel.writeFormFeed();
  channel.close();
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);

  // The next job on LPT1 goes on counting from column 30; LPT2 has a column of its own.
  channel.open("lpt1:", NoOutline);
  // 30 + 51 = 81, so a line end goes out before the b's. The form feed did not reset the column,
  // and "lpt1:" reaches the same port as "LPT1:".
  channel.writeText(repeat(51, 'b'));
  channel.close();
  channel.open("LPT2:", NoOutline);
  // The same 51 bytes fit here because LPT2 still stands at column 0.
  channel.writeText(repeat(51, 'c'));
  channel.close();
  EXPECT_EQ(ports.printer(1)->received, repeat(30, 'a') + "\f\r\n" + repeat(51, 'b'));
  EXPECT_EQ(ports.printer(2)->received, repeat(51, 'c'));
}

TEST_F(PrinterTargetTest, NothingGoesToThePrinterOnOpeningOrClosing) {
  channel.open("LPT1:", NoOutline);
  EXPECT_TRUE(channel.isOpen());
  channel.close();
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(ports.printer(1)->sendCalls, 0u);
  // Closing ends the job even when no byte was sent.
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);
  channel.close();  // closing a closed channel does nothing
  EXPECT_EQ(ports.printer(1)->jobsEnded, 1u);
}

TEST_F(PrinterTargetTest, PrinterStatusBecomesACondition) {
  constexpr uint8_t TimeOut = PrinterStatus::TimeOut;
  constexpr uint8_t IoError = PrinterStatus::IoError;
  constexpr uint8_t PaperOut = PrinterStatus::PaperOut;
  struct Case {
    const char* name;
    // Counted from 0 over the bytes sent to the port, line ends included, so it equals the number
    // of bytes delivered before the failure.
    size_t failingByte;
    uint8_t status;
    std::vector<Step> steps;
    int code;  // 0: no condition
    const char* operation;
    std::string delivered;
  };
  // An I/O error gives 27 together with paper out and 25 otherwise, even when a time-out is
  // reported too; a time-out alone gives 24. The operation is the call the caller made, also when
  // the failing byte belongs to an inserted line end. For 75 + 10 = 85 columns the fit rule sends
  // its carriage return as byte 75. For 85 a's, bytes 0 to 79 are text, 80 is the carriage return
  // and 81 the line feed that fails, so the last five a's are not sent.
  const Case Cases[] = {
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
  for (const Case& c : Cases) {
    MemoryPrinterPorts fresh;
    fresh.printer(1)->statusAt[c.failingByte] = c.status;
    PrintChannel printer(files, fresh, screen);
    printer.open("LPT1:", NoOutline);
    // Paper out without an I/O error must let the steps run through, so this case is checked for
    // the absence of a condition.
    if (c.code == 0) {
      EXPECT_NO_THROW(run(printer, c.steps)) << c.name;
    } else {
      expectCondition([&] { run(printer, c.steps); }, c.code, c.operation, c.name);
    }
    EXPECT_EQ(fresh.printer(1)->received, c.delivered) << c.name;
  }
}

TEST_F(PrinterTargetTest, ColumnAfterAFailureCountsOnlyTheBytesThatWentOut) {
  ports.printer(1)->statusAt[10] = PrinterStatus::TimeOut;
  channel.open("LPT1:", NoOutline);
  EXPECT_THROW(channel.writeText(repeat(20, 'a')), ErrorCondition);
  channel.close();
  // The injected status is removed so that the second job tests the column alone.
  ports.printer(1)->statusAt.clear();
  // Ten bytes went out, so 70 more fit on the line and the 70th ends it.
  channel.open("LPT1:", NoOutline);
  // 10 + 70 = 80 gives one line end, after the b's. Had the column counted the 20 bytes asked for,
  // a line end would come before them; had it gone back to 0, there would be none.
  channel.writeText(repeat(70, 'b'));
  channel.close();
  EXPECT_EQ(ports.printer(1)->received, repeat(10, 'a') + repeat(70, 'b') + "\r\n");
}

}  // namespace
}  // namespace morvel::testing
