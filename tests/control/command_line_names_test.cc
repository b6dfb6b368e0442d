#include "control/command_line_names.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

// Names the dialog's rules can hold keep them; a path, and a name too long for 8 + 3 or with a
// second dot, are host files.
TEST(CommandLineNames, RuleOfEachName) {
  static const struct {
    const char* name;
    NameRule rule;
  } kCases[] = {
      {"plan", NameRule::Dialog},
      {"PLAN.TLO", NameRule::Dialog},
      {"plan.", NameRule::Dialog},
      {"12345678.123", NameRule::Dialog},
      {"x,", NameRule::Dialog},
      {"SCRN:", NameRule::Dialog},
      {"A:LONGFILENAME.TEXT", NameRule::Dialog},
      {"-", NameRule::Dialog},
      {".TLO", NameRule::Dialog},
      {"123456789", NameRule::HostFile},
      {"123456789.TLO", NameRule::HostFile},
      {"plan.text", NameRule::HostFile},
      {"a.b.c", NameRule::HostFile},
      {"plan.tlo.bak", NameRule::HostFile},
      {"ProjectPlanning.TLO", NameRule::HostFile},
      {".hidden", NameRule::HostFile},
      {"./plan", NameRule::HostPath},
      {"/tmp/x.txt", NameRule::HostPath},
      {"sub/x.txt", NameRule::HostPath},
      {"A:sub/x", NameRule::HostPath},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(nameRuleOf(c.name), c.rule) << c.name;
  }
}

}  // namespace
}  // namespace morvel
