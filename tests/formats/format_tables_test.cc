// Small documents of each format and the headings they give, each held against the same
// headings as a .TLO: the .TLO they are written as, and the bytes both print.
#include <gtest/gtest.h>

#include <cstring>

#include "control/heading_loop.h"
#include "formats/formats_fixture.h"
#include "output/plain_screen.h"
#include "output/print_channel.h"
#include "support/string_sink.h"

namespace morvel {
namespace {

using testing::readOutline;
using testing::writeOutline;

// Tlo gets no short name because it is the yardstick: the rows of Cases and Faults use only these
// four formats, and their expected headings are spelled as .TLO text.
constexpr OutlineFormat Md = OutlineFormat::Markdown;
constexpr OutlineFormat Org = OutlineFormat::Org;
constexpr OutlineFormat Opml = OutlineFormat::Opml;
constexpr OutlineFormat Text = OutlineFormat::Text;

// What `bytes`, read in `format`, print to a disk file with the default settings.
std::string printed(OutlineFormat format, const std::string& bytes) {
  testing::MemoryFileSystem files;
  testing::MemoryPrinterPorts ports{0};
  // The names IN and OUT carry no drive; the document is put on drive 0 and the print is fetched
  // from there.
  files.addFile(0, "IN", bytes);
  testing::StringSink sink;
  PlainScreen screen(sink, 80, 1);
  // These notes are dropped. The count of unmapped characters is checked on the test's own
  // ReadNotes, so printing a document again does not add to it.
  ReadNotes notes;
  OutlineReader reader(files, ports);
  // The reader has to be opened before the channel, since the channel's open takes the opened
  // outline from it.
  reader.open("IN", headingSourceMaker(format, notes));
  PrintChannel channel(files, ports, screen);
  channel.open("OUT", reader.openedOutline());
  PrintSettings settings;
  LevelCounters counters;
  printHeadings(reader, settings, counters, channel, [] { return false; });
  closeJobFiles(channel, reader);
  // OUT is fetched only after closeJobFiles, so the closed file is compared. If there is no OUT,
  // the marker stands in for it, which differs from the contents of an empty file.
  return files.contents(0, "OUT").value_or("<nothing printed>");
}

struct Case {
  const char* name;
  OutlineFormat format;
  std::string document;
  // Each heading is a point, a five-digit number counted from 1, a blank, the level, two blanks
  // and the text, ended by CR LF. A heading without text keeps its two blanks, as in ".00003 1  ".
  std::string tlo;  // the same headings as a .TLO writes them
  // How many characters are expected to come out as "?" for want of a mapping. In
  // "&lt;&copy;&#233;&#x263A;" the second and the fourth do, while &#233; becomes the byte \x82,
  // so that row says 2. Rows that leave the field out expect 0.
  int64_t unmapped = 0;
};

// Levels of list items build on the heading above them: under "## A" the items "one" and "two" are
// level 3, "deep" is 4 and "deeper" 5. Plain paragraphs are level 0, and "2) no list" joins the
// paragraph before it because in CommonMark only a list starting at 1 can interrupt one. In the
// text row, the line "end" yields no heading. When adding bytes, mind that a \x escape takes in
// every hex digit after it: "\xa9llo" works because "l" is none.
const Case Cases[] = {
    // CommonMark
    {"ATX and setext headings", Md, "# One\n\nTwo\n===\n\nThree\n---\n#Not\n\nText\n2) no list\n",
     ".00001 1  One\r\n.00002 1  Two\r\n.00003 2  Three\r\n.00004 0  #Not\r\n"
     ".00005 0  Text 2) no list\r\n"},
    {"a # in code blocks and quotes is no heading", Md,
     "# A\n\n```\n# fenced\n```\n\n    # indented\n\n> # quoted\n> - item\n\n<div>\n# "
     "html\n</div>\n\n"
     "## B\n",
     ".00001 1  A\r\n.00002 2  B\r\n"},
    {"nested and ordered lists under their heading", Md,
     "## A\n\n1. one\n2. two\n   - deep\n     1) deeper\n     3) deeper too\n- back\n",
     ".00001 2  A\r\n.00002 3  one\r\n.00003 3  two\r\n.00004 4  deep\r\n.00005 5  deeper\r\n"
     ".00006 5  deeper too\r\n.00007 3  back\r\n"},
    {"an item that opens with a list is a level of its own", Md, "- - - x\n  - y\n-\n",
     ".00001 3  x\r\n.00002 2  y\r\n.00003 1  \r\n"},
    {"emphasis, code spans, links, images, HTML", Md,
     "# *Emph* and **strong** `code *x*` [link](http://x \"t\") ![alt *i*](i.png) <b>b</b>\n",
     ".00001 1  Emph and strong code *x* link alt i b\r\n"},
    {"entities and escapes", Md, "# &amp; &lt;&copy;&#233;&#x263A; \\*lit\\* \\# &#32;\n",
     ".00001 1  & <?\x82? *lit* #  \r\n", 2},
    {"paragraphs are level 0, line breaks blanks", Md, "Intro line\nwraps  \nhere.\n\n### C\n",
     ".00001 0  Intro line wraps here.\r\n.00002 3  C\r\n"},
    {"links by reference, defined after", Md, "# [Plan][p] and [x]\n\n[p]: http://p\n",
     ".00001 1  Plan and [x]\r\n"},
    // Org
    {"stars, TODO and tags stay text, #+TITLE", Org,
     "#+TITLE: My plan\n* TODO First :tag:\n** Second\n*** Third\n*not a headline*\n",
     ".00001 0  My plan\r\n.00002 1  TODO First :tag:\r\n.00003 2  Second\r\n.00004 3  Third\r\n"
     ".00005 0  not a headline\r\n"},
    {"emphasis is its text", Org,
     "* *Bold* /it/ _u_ =v *x*= ~c~ +s+, a*b*c 2*3 = 6 * x* (*in*) [[l][*d*]]\n",
     ".00001 1  Bold it u v *x* c s, a*b*c 2*3 = 6 * x* (in) *d*\r\n"},
    {"list items by indent", Org,
     "* Head\n- one\n  continued\n  - two\n+ three\n1. four\n2) five\nPara\n",
     ".00001 1  Head\r\n.00002 2  one continued\r\n.00003 3  two\r\n.00004 2  three\r\n"
     ".00005 2  four\r\n.00006 2  five\r\n.00007 0  Para\r\n"},
    {"drawers, blocks, comments; links", Org,
     "* A\n:PROPERTIES:\n:ID: x\n:END:\n#+BEGIN_SRC sh\n* not\n#+END_SRC\n# comment\n#+AUTHOR: me\n"
     "Some [[https://x][text]] and [[y]].\n| a | b |\n\n** B\n",
     ".00001 1  A\r\n.00002 0  Some text and y.\r\n.00003 2  B\r\n"},
    // OPML
    {"nesting and the head's title", Opml,
     "<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><head><title>Plan</title></head><body>\n"
     "<outline text=\"A\"><outline text=\"B\"/></outline><outline text=\"C\"/></body></opml>",
     ".00001 0  Plan\r\n.00002 1  A\r\n.00003 2  B\r\n.00004 1  C\r\n"},
    {"entities and character references", Opml,
     "<opml><body><outline text=\"Fish &amp; chips &lt;3 &quot;&#233;&#x263A;&#10;x\"/>"
     "</body></opml>",
     ".00001 1  Fish & chips <3 \"\x82? x\r\n", 1},
    {"OPML 1.0 without a head", Opml,
     "<opml version=\"1.0\"><body><outline text=\"A\"/></body></opml>", ".00001 1  A\r\n"},
    {"title without text; an outline with neither is a level", Opml,
     "<opml><head/><body><outline title=\"T\"/><outline><outline text=\"D\"/></outline>"
     "<outline text=\"\" title=\"no\"/></body></opml>",
     ".00001 1  T\r\n.00002 2  D\r\n.00003 1  \r\n"},
    {"a level-0 outline", Opml,
     "<opml><body><outline text=\"A\"><outline text=\"note\" "
     "_level=\"0\"/></outline></body></opml>",
     ".00001 1  A\r\n.00002 0  note\r\n"},
    // Text
    {"text lines in UTF-8, LF and CR LF", Text,
     "\xef\xbb\xbf.00001 1  H\xc3\xa9llo\n.00002 2  W\xc3\xb6rld \xe2\x82\xac\r\nend\n.00003 1  "
     "x\n",
     ".00001 1  H\x82llo\r\n.00002 2  W\x94rld ?\r\n", 1},
};

// Each row is read twice from scratch, once for its headings and once by printed(). The expected
// print is not spelled out anywhere: it is whatever the row's .TLO text prints, so the .TLO path
// serves as the reference.
TEST(FormatTables, HeadingsAsTheSameTloWritesAndPrintsThem) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    ReadNotes notes;
    EXPECT_EQ(writeOutline(OutlineFormat::Tlo, readOutline(c.format, c.document, &notes)), c.tlo);
    // Valid only after the line above, where readOutline fills the notes.
    EXPECT_EQ(notes.unmapped, c.unmapped);
    EXPECT_EQ(printed(c.format, c.document), printed(OutlineFormat::Tlo, c.tlo));
  }
}

struct Fault {
  const char* name;
  OutlineFormat format;
  std::string document;
  int16_t code;
  int64_t line;
  const char* detail;
  // Rows for bytes that are not UTF-8 expect nothing here, even where a good heading stands on an
  // earlier line. A level past 99 or a mismatched tag comes up only after the headings before it
  // were handed out; in "OPML broken" that includes B, whose element is never closed.
  std::string before;  // the headings read before the fault, as a .TLO
};

// The document of `depth` nested items under a level-6 heading.
std::string nestedItems(int depth) {
  std::string text = "###### deep\n\n";
  for (int i = 0; i < depth; ++i) text += std::string(2 * static_cast<size_t>(i), ' ') + "- x\n";
  return text;
}

// The table is built before main runs, including the calls of nestedItems and writeOutline, so an
// exception from either would end the program before a test could report it.
const Fault Faults[] = {
    {"Markdown not UTF-8", Md, "# A\n\nok\n# \xff\n", cond::DiskMediaError, 4, "not UTF-8", ""},
    {"Markdown cut short in a character", Md, "# A\xc3", cond::DiskMediaError, 1, "not UTF-8", ""},
    {"Markdown overlong form", Md, "# \xc0\xaf", cond::DiskMediaError, 1, "not UTF-8", ""},
    {"Markdown level 100", Md, nestedItems(94), cond::IllegalFunctionCall, 96, "a level past 99",
     writeOutline(OutlineFormat::Tlo,
                  [] {
                    testing::Headings h{{6, "deep"}};
                    // The 93 items at levels 7 to 99 are still delivered; only the 94th, at level
                    // 100, fails.
                    for (int level = 7; level <= 99; ++level)
                      h.push_back({static_cast<int16_t>(level), "x"});
                    return h;
                  }())},
    {"Org not UTF-8", Org, "* A\n* B\xed\xa0\x80\n", cond::DiskMediaError, 2, "not UTF-8", ""},
    {"Org level 100", Org, "* A\n" + std::string(100, '*') + " deep\n", cond::IllegalFunctionCall,
     2, "a level past 99", ".00001 1  A\r\n"},
    {"OPML broken", Opml,
     "<opml><body>\n<outline text=\"A\"/>\n<outline text=\"B\">\n</body></opml>",
     cond::DiskMediaError, 4, "mismatched tag", ".00001 1  A\r\n.00002 1  B\r\n"},
    {"OPML empty", Opml, "", cond::DiskMediaError, 1, "no element found", ""},
    {"OPML not UTF-8", Opml, "<opml><body><outline text=\"caf\xe9\"/></body></opml>",
     cond::DiskMediaError, 1, "not well-formed (invalid token)", ""},
    {"OPML external entity declared", Opml,
     "<!DOCTYPE opml [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n"
     "<opml><body><outline text=\"&x;\"/></body></opml>",
     cond::DiskMediaError, 2, "declares an entity, which is never expanded", ""},
    {"OPML internal entity declared", Opml,
     "<!DOCTYPE opml [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
     "<opml><body><outline text=\"&b;\"/></body></opml>",
     cond::DiskMediaError, 1, "declares an entity, which is never expanded", ""},
    {"OPML document type outside the file", Opml,
     "<!DOCTYPE opml SYSTEM \"http://example.com/opml.dtd\">"
     "<opml><body><outline text=\"&x;\"/></body></opml>",
     cond::DiskMediaError, 1, "names a document type outside the file, which is never read", ""},
    {"OPML undeclared entity", Opml, "<opml><body><outline text=\"&x;\"/></body></opml>",
     cond::DiskMediaError, 1, "undefined entity", ""},
    {"text not UTF-8", Text, ".00001 1  A\n.00002 1  \x80\n", cond::DiskMediaError, 2, "not UTF-8",
     ""},
};

TEST(FormatTables, FaultsAreConditionsNamingTheLine) {
  for (const Fault& f : Faults) {
    SCOPED_TRACE(f.name);
    testing::MemoryFileSystem files;
    testing::MemoryPrinterPorts ports{0};
    files.addFile(0, "IN", f.document);
    ReadNotes notes;
    OutlineReader reader(files, ports);
    // Declared outside the try block so that the headings collected up to the fault are still
    // there to be compared after the catch.
    testing::Headings before;
    try {
      // Opening belongs inside the try block too: a condition may be raised here or by a later
      // nextHeading, and the test accepts both.
      reader.open("IN", headingSourceMaker(f.format, notes));
      HeadingRecord heading;
      while (reader.nextHeading(heading)) before.push_back(heading);
      // Reached only if the document was read to its end. The failure is not fatal, so the
      // headings are still compared below and the remaining rows still run.
      ADD_FAILURE() << "no condition";
    } catch (const ErrorCondition& condition) {
      EXPECT_EQ(condition.code(), f.code);
      EXPECT_EQ(condition.line(), f.line);
      EXPECT_STREQ(condition.detail(), f.detail);
    }
    EXPECT_EQ(writeOutline(OutlineFormat::Tlo, before), f.before);
  }
}

// The last extension alone decides, in upper or lower case: "NOTES.MD" is Markdown, but
// "notes.md.txt" is not. A name without a point, such as "md", or with an extension not known,
// such as "x.opm", falls back to Tlo. No row expects Text, not even the one ending in ".txt".
TEST(FormatTables, FormatsByName) {
  static const struct {
    const char* name;
    OutlineFormat format;
  } Names[] = {{"notes.md", Md},
               {"NOTES.MD", Md},
               {"a.Markdown", Md},
               {"plan.org", Org},
               {"x.OPML", Opml},
               {"plan", OutlineFormat::Tlo},
               {"plan.tlo", OutlineFormat::Tlo},
               {"md", OutlineFormat::Tlo},
               {"notes.md.txt", OutlineFormat::Tlo},
               {"x.opm", OutlineFormat::Tlo}};
  for (const auto& n : Names) EXPECT_EQ(outlineFormatOfName(n.name), n.format) << n.name;
}

}  // namespace
}  // namespace morvel
