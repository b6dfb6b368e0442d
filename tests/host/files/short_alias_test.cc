#include "host/files/short_alias.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/cp437.h"
#include "outline/file_name.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

TEST(ShortAlias, WhichNamesATypedNameReaches) {
  const struct {
    const char* hostName;
    bool reached;
  } cases[] = {
      {"README.TXT", true},
      {"notes.tlo", true},
      {"MAKEFILE", true},
      {"x", true},
      {"EXACTLY8.ABC", true},
      {"a b.x y", true},  // blanks inside a part are typed
      {"a. b", true},     // and so is one that begins the extension
      {"x~1.tlo", true},
      {"caf\xc3\xa9.tlo", true},  // é is a code page 437 letter
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.\xc3\xa9\xc3\xa9\xc3\xa9",
       true},                      // 8 + 3 characters, however many bytes
      {"projectplan.tlo", false},  // name part of 11
      {"ABCDEFGHI", false},        // 9 without a "." run on into the extension
      {"page.html", false},
      {"archive.tar.gz", false},
      {"name.", false},  // a typed "name." is the file "name"
      {" lead.tlo", false},
      {"trail .tlo", false},  // filler blanks never reach the host name
      {"trail.tl ", false},
      {"snow\xe2\x98\x83.txt", false},  // the snowman is no code page 437 character
      {"bad\xff.txt", false},           // not UTF-8
      {"\xe0\x83\xa9.tlo", false},      // an overlong é
      {"tab\t.txt", false},             // the name rules refuse control codes
      {"\x7f.tlo", false},
      {"\xe2\x8c\x82.tlo", false},  // ⌂ is drawn for 127, never typed
      {"a:b.tlo", false},           // a typed colon ends a drive prefix
  };
  for (const auto& c : cases) EXPECT_EQ(reachedByTypedName(c.hostName), c.reached) << c.hostName;
}

// One directory's files and the alias each gets ("" for a name that is shown as it is).
struct Named {
  std::string hostName;
  std::string alias;
};

void expectAliases(const std::vector<Named>& directory) {
  std::vector<std::string> names;
  for (const Named& n : directory) names.push_back(n.hostName);
  std::vector<std::string> aliases = shortAliases(names);
  ASSERT_EQ(aliases.size(), names.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(aliases[i], directory[i].alias) << names[i];
    if (aliases[i].empty()) continue;
    // What the listing shows can be typed back, and names one file only.
    EXPECT_TRUE(reachedByTypedName(aliases[i])) << aliases[i];
    EXPECT_TRUE(seen.insert(aliases[i]).second) << "twice: " << aliases[i];
  }
}

TEST(ShortAlias, LongNamesInOneDirectory) {
  expectAliases({
      {"projectplan.tlo", "PROJEC~3.TLO"},  // after "project plan 2.tlo", and ~2 is taken
      {"PROJECTS.TLO", ""},
      {"project plan 2.tlo", "PROJEC~1.TLO"},
      {"projectile.tlo.bak", "PROJEC~1.BAK"},  // another extension counts on its own
      {"PROJEC~2.TLO", ""},                    // a real file named like an alias
      {"notes.tlo", ""},
      {"R\xc3\xa9sum\xc3\xa9 final.tlo", "R\xc3\xa9SUM\xc3\xa9~1.TLO"},  // ASCII letters upper
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1.txt",
       "______~1.TXT"},
      {"two.dots.tlo", "TWODOT~1.TLO"},
      {" leading.tlo", "LEADIN~1.TLO"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"page.html", "PAGE~1.HTM"},
      {"name.", "NAME~1"},
      {"a:b c.tlo", "A_BC~1.TLO"},
      {"tab\there.txt", "TAB_HE~1.TXT"},
      {"bad\xffname.txt", "BAD_NA~1.TXT"},
      {"x.y.", "XY~1"},
      {" .tlo", "~1.TLO"},
      {"lower.tlo.ext.", "LOWERT~1"},
  });
}

TEST(ShortAlias, RealNamesAreSkippedWithoutRegardToCase) {
  expectAliases({
      {"projec~1.tlo", ""},
      {"Projec~3.Tlo", ""},
      {"projectplan.tlo", "PROJEC~2.TLO"},
      {"projectplan2.tlo", "PROJEC~4.TLO"},
      {"projectplan3.tlo", "PROJEC~5.TLO"},
  });
}

// Names equal but for ASCII case: the first bytewise keeps its name, the others get aliases as
// long names do, and skip what a kept name holds.
TEST(ShortAlias, NamesThatDifferOnlyInCase) {
  expectAliases({
      {"notes.tlo", "NOTES~1.TLO"}, {"Notes.tlo", ""},  // "N" comes before "n"
  });
  expectAliases({
      {"notes.tlo", "NOTES~3.TLO"},
      {"Notes.tlo", "NOTES~1.TLO"},
      {"NOTES.TLO", ""},  // "O" comes before "o"
      {"nOTES.TLO", "NOTES~2.TLO"},
  });
  expectAliases({
      {"plan", "PLAN~2"},
      {"PLAN~1", ""},
      {"Plan", ""},
      {"plan~1", "PLAN~1~1"},  // a twin of a real name like an alias is a long name too
      {"caf\xc3\xa9.tlo", "CAF\xc3\xa9~1.TLO"},
      {"CAF\xc3\xa9.TLO", ""},
      {"caf\xc3\x89.tlo", ""},  // \xc3\x89 is another letter: case is folded for ASCII only
  });
}

// From the tenth file of a prefix on, the prefix makes room for the number; an alias one group
// already has is not given again.
TEST(ShortAlias, NumbersFromTenCutThePrefix) {
  std::vector<Named> directory;
  for (int i = 1; i <= 12; ++i) {
    std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    std::string alias = i < 10 ? "LONGNA~" + std::to_string(i) + ".TXT" : "LONGN~" + n + ".TXT";
    directory.push_back({"longname" + n + ".txt", alias});
  }
  for (int i = 1; i <= 10; ++i) {
    std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    std::string alias = i < 10 ? "LONGNB~" + std::to_string(i) + ".TXT" : "LONGN~13.TXT";
    directory.push_back({"longnb" + n + "xyz.txt", alias});
  }
  expectAliases(directory);

  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) many.push_back("photograph" + std::to_string(10000 + i) + ".jpeg");
  std::vector<std::string> aliases = shortAliases(many);
  EXPECT_EQ(aliases[0], "PHOTOG~1.JPE");
  EXPECT_EQ(aliases[8], "PHOTOG~9.JPE");
  EXPECT_EQ(aliases[9], "PHOTO~10.JPE");
  EXPECT_EQ(aliases[98], "PHOTO~99.JPE");
  EXPECT_EQ(aliases[99], "PHOT~100.JPE");
  EXPECT_EQ(aliases[999], "PHO~1000.JPE");
  EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()).size(), many.size());
}

// Random directories with many shared prefixes: every long name gets an alias that the name
// rules give back unchanged, no two files share a name or an alias (ASCII case aside), and the
// aliases do not depend on the order in which the directory lists its files.
TEST(ShortAlias, RandomDirectories) {
  const std::vector<std::string> pieces = {
      "a",    "B", "1",     " ",      "~",     ".", "\xc3\xa9", "\xe2\x98\x83",
      "\xff", ":", "abcde", "ABCDEF", "x.txt", "~1"};
  testing::SeededRandom random(11);
  TRACE_SEED(random);
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  int twoDigitAliases = 0;
  int caseTwins = 0;
  for (int round = 0; round < 300; ++round) {
    std::set<std::string> unique;
    const size_t wanted = 1 + below(80);
    while (unique.size() < wanted) {
      std::string name;
      if (round % 3 == 2) {
        // Short names, many of them equal but for case.
        const char* letters[] = {"n", "N", "o", "O", "~", "1"};
        for (size_t k = 1 + below(4); k > 0; --k) name += letters[below(6)];
        if (below(2)) name += below(2) ? ".t" : ".T";
      } else if (round % 2 == 0) {
        name = below(2) ? "abcde" : "";
        for (size_t k = 1 + below(5); k > 0; --k) name += pieces[below(pieces.size())];
      } else {
        // A few large groups whose prefixes differ only in their sixth character.
        name = "abcde" + pieces[below(3)];
        for (size_t k = 3 + below(3); k > 0; --k) name += pieces[below(4)];
        name += ".txt";
      }
      if (!name.empty() && name[0] != '.') unique.insert(name);
    }
    std::vector<std::string> names(unique.begin(), unique.end());
    std::shuffle(names.begin(), names.end(), random);
    std::vector<std::string> aliases = shortAliases(names);

    std::map<std::string, std::string> aliasOf;
    auto upper = [](std::string text) {
      std::transform(text.begin(), text.end(), text.begin(), asciiUpper);
      return text;
    };
    // The names kept, in upper case: of those equal but for ASCII case, the first bytewise
    // (`unique` is in bytewise order).
    std::set<std::string> realNames;
    std::set<std::string> keepers;
    for (const std::string& name : unique) {
      if (reachedByTypedName(name) && realNames.insert(upper(name)).second) keepers.insert(name);
    }
    std::set<std::string> given;
    for (size_t i = 0; i < names.size(); ++i) {
      aliasOf[names[i]] = aliases[i];
      ASSERT_EQ(aliases[i].empty(), keepers.count(names[i]) == 1) << names[i];
      if (aliases[i].empty()) continue;
      if (reachedByTypedName(names[i])) ++caseTwins;
      FileSpec typed = parseFileName(cp437FromUtf8(aliases[i]), "test");
      EXPECT_EQ(hostFileName(typed, "test"), aliases[i]) << names[i];
      EXPECT_EQ(realNames.count(upper(aliases[i])), 0u) << "a real name: " << aliases[i];
      EXPECT_TRUE(given.insert(upper(aliases[i])).second) << "twice: " << aliases[i];
      const std::string namePart = aliases[i].substr(0, aliases[i].find('.'));
      if (namePart.size() - namePart.rfind('~') > 2) ++twoDigitAliases;
    }
    std::shuffle(names.begin(), names.end(), random);
    aliases = shortAliases(names);
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(aliases[i], aliasOf[names[i]]) << names[i] << " in another order";
    }
  }
  EXPECT_GT(twoDigitAliases, 0) << "no directory reached ~10";
  EXPECT_GT(caseTwins, 0) << "no directory held names equal but for case";
}

}  // namespace
}  // namespace morvel
