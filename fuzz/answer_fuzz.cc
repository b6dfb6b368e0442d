// Answers on any input. The first byte chooses the way in:
// - even: the rest is input lines, as batch mode reads them. Each line's split must match a
//   plain reading of the answer rules, and the console must return, in order, the field of
//   every line that holds exactly one (cut to 255 bytes), then the empty answer at the end of
//   the input.
// - odd: the rest is keys typed into the answer editor (0xFF + a byte: an extended key, 0xFE:
//   Ctrl-Break), with Enter at the end. Every answer holds at most 255 bytes, the cursor stays
//   on the screen and the terminal shows exactly the console's model.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "console/answer_split.h"
#include "console/console.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_terminal.h"

namespace {

using morvel::testing::MemoryTerminal;

[[noreturn]] void fail(const char* what, std::string_view entry) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(entry.size()), entry.data());
  std::abort();
}

// The answer rules as written: blanks skipped, a quoted field up to the next quote (then
// blanks only), else up to a comma with trailing blanks removed.
std::optional<std::string> plainSplit(std::string_view entry) {
  size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  std::string field;
  if (i < entry.size() && entry[i] == '"') {
    for (++i; i < entry.size() && entry[i] != '"'; ++i) field += entry[i];
    if (i == entry.size()) return field;
    for (++i; i < entry.size(); ++i) {
      if (entry[i] != ' ') return std::nullopt;
    }
    return field;
  }
  for (; i < entry.size(); ++i) {
    if (entry[i] == ',') return std::nullopt;
    field += entry[i];
  }
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

void checkScreen(const morvel::Console& console, const MemoryTerminal& terminal) {
  std::vector<std::string> rows = console.rows();
  for (int row = 1; row <= 25; ++row) {
    if (terminal.row(row) != rows[row - 1]) fail("the terminal differs from the model", "");
  }
  if (console.cursorRow() < 1 || console.cursorRow() > 25 || console.cursorColumn() < 1 ||
      console.cursorColumn() > console.width())
    fail("cursor off the screen", "");
}

void batchAnswers(std::string_view input, int width) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= input.size() && lines.size() < 16;) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }

  MemoryTerminal terminal(width, MemoryTerminal::Input::Lines);
  morvel::testing::MemoryFileSystem files;
  morvel::testing::FakeClock clock;
  morvel::Console console(terminal, files, clock);
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    std::optional<std::string> split = morvel::splitAnswer(line);
    if (split != plainSplit(line)) fail("the split differs from the answer rules", line);
    terminal.typeLine(line);
    if (std::optional<std::string> field = plainSplit(std::string_view(line).substr(0, 255)))
      expected.push_back(*field);
  }
  expected.emplace_back();  // the end of the input
  for (const std::string& answer : expected) {
    if (console.askAnswer() != answer) fail("the console gave another answer", answer);
  }
  checkScreen(console, terminal);
}

void typedAnswers(std::string_view input, int width) {
  static constexpr uint8_t ExtendedCodes[] = {59,  60,  61,  62,  63,  64,  65,  66, 67, 68,
                                              71,  72,  73,  75,  77,  79,  80,  81, 82, 83,
                                              115, 116, 117, 118, 119, 132, 133, 134};
  MemoryTerminal terminal(width, MemoryTerminal::Input::Keys);
  morvel::testing::MemoryFileSystem files;
  morvel::testing::FakeClock clock;
  terminal.useClock(&clock);
  morvel::Console console(terminal, files, clock);
  for (size_t i = 0; i < input.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(input[i]);
    if (byte == 0xFF && i + 1 < input.size()) {
      uint8_t which = static_cast<uint8_t>(input[++i]);
      terminal.pressKey(morvel::Key::special(ExtendedCodes[which % sizeof ExtendedCodes]));
    } else if (byte == 0xFE) {
      terminal.pressBreak();
    } else {
      terminal.pressKey(morvel::Key::character(byte));
    }
  }
  terminal.pressKey(morvel::Key::character(13));
  try {
    for (;;) {
      std::string answer = console.askAnswer();
      if (answer.size() > 255) fail("an answer longer than 255 bytes", answer);
      checkScreen(console, terminal);
    }
  } catch (const MemoryTerminal::ScriptEnded&) {
  } catch (const morvel::BreakRequested&) {
  }
  checkScreen(console, terminal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const uint8_t mode = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const int width = (mode & 2) ? 40 : 80;
  try {
    if (mode & 1) {
      typedAnswers(input, width);
    } else {
      batchAnswers(input, width);
    }
  } catch (const morvel::ErrorCondition& condition) {
    std::fprintf(stderr, "condition %d from %s\n", condition.code(), condition.operation());
    std::abort();
  }
  return 0;
}
