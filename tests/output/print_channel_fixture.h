// The print channel over in-memory fakes: the calls the layout and the job cycle make, and what
// each target makes of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "output/print_channel.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/recording_screen.h"

namespace morvel::testing {

// One call on the channel, as the layout and the job cycle make them.
struct Step {
  enum Kind { Text, Blanks, End, FormFeed } kind;
  std::string text;
  int count = 0;
};
inline Step text(std::string t) { return {Step::Text, std::move(t)}; }
inline Step text(size_t n, char c) { return {Step::Text, std::string(n, c)}; }
inline Step blanks(int n) { return {Step::Blanks, {}, n}; }
inline const Step End{Step::End, {}};
inline const Step FormFeed{Step::FormFeed, {}};

/// A case of steps and the bytes they give.
struct StepsCase {
  const char* name;
  std::vector<Step> steps;
  std::string expected;
};

inline void run(PrintChannel& channel, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Text:
        channel.writeText(step.text);
        break;
      case Step::Blanks:
        channel.writeBlanks(step.count);
        break;
      case Step::End:
        channel.endLine();
        break;
      case Step::FormFeed:
        channel.writeFormFeed();
        break;
    }
  }
}

inline std::string repeat(size_t n, char c) { return std::string(n, c); }

// No outline is open.
inline const OpenOutline NoOutline{};

// A disk file as the channel leaves it: the bytes, the mark 26, zeros to a whole record.
inline std::string records(std::string bytes) {
  bytes.push_back(26);
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

class PrintChannelTest : public ::testing::Test {
 protected:
  // Expects `call` to raise `code` from `operation`.
  template <typename Call>
  static void expectCondition(Call call, int code, std::string_view operation,
                              const std::string& context) {
    try {
      call();
      ADD_FAILURE() << context << ": no condition, expected " << code;
    } catch (const ErrorCondition& condition) {
      EXPECT_EQ(condition.code(), code) << context;
      EXPECT_EQ(std::string_view(condition.operation()), operation) << context;
    }
  }

  MemoryFileSystem files;
  MemoryPrinterPorts ports{2};  // this machine has no LPT3
  RecordingScreen screen{80};
  PrintChannel channel{files, ports, screen};
};

}  // namespace morvel::testing
