#include "console/listing_entry.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

const struct {
  const char* hostName;
  const char* entry;
} EntryCases[] = {
    {"README.TXT", "README  .TXT"},
    {"MAKEFILE", "MAKEFILE    "},
    {"notes.tlo", "notes   .tlo"},  // case as stored; matching ignores it
    {"EXACTLY8.ABC", "EXACTLY8.ABC"},
    {"name.", "name        "},           // an empty extension shows as a blank
    {"archive.tar.gz", "archive~.gz "},  // the extension is after the last dot
    {"page.html", "page    .ht~"},
    {"verylongname", "verylon~    "},
    {"caf\xc3\xa9.tlo", "caf\x82    .tlo"},    // é is a code page 437 letter
    {"snow\xe2\x98\x83.txt", "snow?   .txt"},  // the snowman is not
    {"bad\xff.txt", "bad?    .txt"},           // not UTF-8
    {"\xc3", "?           "},                  // cut-off UTF-8 sequence
    {"a b.x y", "a b     .x y"},
};

TEST(ListingEntry, HostNameAsTwelveCharacters) {
  for (const auto& c : EntryCases) {
    std::string entry = listingEntry(c.hostName);
    EXPECT_EQ(entry, c.entry) << c.hostName;
    EXPECT_EQ(entry.size(), 12u) << c.hostName;
  }
}

}  // namespace
}  // namespace morvel
