/*
 * Drives one PrintChannel through opening, writing and closing, with in-memory files and printer
 * ports standing in for the host. The tests pin down which condition a refused target raises, that
 * the outline being printed cannot become its own print target, and what remains on disk or at the
 * port afterwards. A refused open must leave the channel closed, which is why the loops can reuse
 * the same channel for the next target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/outline_reader.h"
#include "output/print_channel_fixture.h"

namespace morvel::testing {
namespace {

TEST_F(PrintChannelTest, OpeningDevicesAndBadNames) {
  struct Case {
    const char* target;
    int code;
  };
  // The same OUT.TXT gives 52 after Z: but 71 after B:, so a bad drive letter and a drive that
  // cannot be used are told apart. ABCDEFGHI.TXT fails because its base name has nine characters.
  constexpr Case Cases[] = {
      {"LPT3:", 68},     {"KYBD:", 54}, {"CAS1:", 68},         {"COM1:", 68}, {"COM2:9600,N,8", 68},
      {"Z:OUT.TXT", 52}, {":OUT", 52},  {"ABCDEFGHI.TXT", 52}, {"LPTX:", 52}, {"B:OUT.TXT", 71},
  };
  for (const Case& c : Cases) {
    expectCondition([&] { channel.open(c.target, NoOutline); }, c.code, "PrintChannel.open",
                    c.target);
    EXPECT_FALSE(channel.isOpen()) << c.target;
  }
  // COM1: with a short tail gives 68 above, so getting 64 here shows that the length is judged
  // before the device.
  expectCondition([&] { channel.open("COM1:" + repeat(65, 'x'), NoOutline); }, 64,
                  "PrintChannel.open", "COM1: with 65 bytes");
  // Drive 0 still has no entries, so none of the refused opens created a file there before
  // failing.
  EXPECT_TRUE(files.names(0).empty());
}

TEST_F(PrintChannelTest, PrinterNameWithoutColonIsADiskFile) {
  channel.open("LPT1", NoOutline);
  channel.writeText("x");
  channel.close();
  EXPECT_EQ(ports.printer(1)->sendCalls, 0u);
  EXPECT_EQ(files.contents(0, "LPT1"), records("x"));
}

TEST_F(PrintChannelTest, NeverOverwritesTheOpenOutline) {
  const std::string outlineBytes = ".    1  Budget\r\n";
  files.addFile(0, "NOTES.TLO", outlineBytes);
  // The link must come after addFile, because addLink does nothing when its target does not exist.
  // Both names now share one inode.
  files.addLink(0, "TWIN.TXT", "NOTES.TLO");

  // A host that cannot tell files apart: only the channel's own check of the name stands
  // between the outline and the print target.
  files.identifiesFiles = false;
  OutlineReader outline(files, ports);
  outline.open("NOTES.TLO");
  expectCondition([&] { channel.open("@:NOTES.TLO", outline.openedOutline()); }, 55,
                  "PrintChannel.open", "same drive and name");

  // The outline is opened again after the switch, so that an identity taken at opening is a valid
  // one.
  files.identifiesFiles = true;
  outline.open("NOTES.TLO");
  // The second name differs in case alone. TWIN.TXT shares no name with the outline, so its
  // refusal has to come from the file identity.
  for (const char* target : {"NOTES.TLO", "notes.tlo", "TWIN.TXT"}) {
    expectCondition([&] { channel.open(target, outline.openedOutline()); }, 55, "PrintChannel.open",
                    target);
    EXPECT_FALSE(channel.isOpen()) << target;
  }
  EXPECT_EQ(files.contents(0, "NOTES.TLO"), outlineBytes);
  EXPECT_EQ(files.contents(0, "TWIN.TXT"), outlineBytes);

  // Once the outline is closed, the same name is an ordinary print target.
  outline.close();
  // Creating TWIN.TXT puts a new file behind that entry instead of emptying the shared one, so
  // NOTES.TLO keeps its bytes.
  channel.open("TWIN.TXT", outline.openedOutline());
  channel.close();
  EXPECT_EQ(files.contents(0, "NOTES.TLO"), outlineBytes);
  EXPECT_EQ(files.contents(0, "TWIN.TXT"), records(""));
}

TEST_F(PrintChannelTest, PrinterPortOnTheOpenOutlineIsRefused) {
  files.addFile(0, "NOTES.TLO", ".    1  Budget\r\n");
  OutlineReader outline(files, ports);
  outline.open("NOTES.TLO");
  ports.printer(1)->file = outline.openedOutline().identity;
  // The memory file system numbers its inodes upwards from 1, so 999 cannot match the outline
  // here.
  ports.printer(2)->file = FileIdentity{1, 999, true};  // some other file
  expectCondition([&] { channel.open("LPT1:", outline.openedOutline()); }, 55, "PrintChannel.open",
                  "LPT1 on the outline");
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(ports.printer(1)->sendCalls, 0u);
  EXPECT_EQ(ports.printer(1)->jobsEnded, 0u);

  channel.open("LPT2:", outline.openedOutline());
  channel.writeText("x");
  channel.close();
  EXPECT_EQ(ports.printer(2)->received, "x");

  // Once the outline is closed, the port is an ordinary one again.
  outline.close();
  channel.open("LPT1:", outline.openedOutline());
  channel.close();
}

TEST_F(PrintChannelTest, HostRefusesToCreate) {
  // createFails stays set until the next round replaces it, so each code is raised by its own
  // open.
  for (int16_t code : {cond::TooManyFiles, cond::PermissionDenied, cond::DiskWriteProtect}) {
    files.createFails = code;
    expectCondition([&] { channel.open("OUT.TXT", NoOutline); }, code, "PrintChannel.open",
                    "create fails with " + std::to_string(code));
    EXPECT_FALSE(channel.isOpen()) << code;
  }
}

TEST_F(PrintChannelTest, WritingWhenNotOpen) {
  struct Case {
    Step step;
    const char* operation;
  };
  // An empty text sends nothing on an open channel, yet it still raises 52 on a closed one: the
  // open check comes before the look at the length.
  const Case Cases[] = {
      {text("x"), "PrintChannel.writeText"},    {text(""), "PrintChannel.writeText"},
      {blanks(3), "PrintChannel.writeText"},    {End, "PrintChannel.endLine"},
      {FormFeed, "PrintChannel.writeFormFeed"},
  };
  for (const Case& c : Cases) {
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
  // The contents are compared after the inner block because the destructor has to finish the
  // records; the test itself makes no close call.
  EXPECT_EQ(files.contents(0, "OUT.TXT"), records("abc"));
}

}  // namespace
}  // namespace morvel::testing
