// A console over an in-memory terminal, file system and clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_terminal.h"

namespace morvel::testing {

struct ConsoleFixture {
  explicit ConsoleFixture(int width = 80, MemoryTerminal::Input input = MemoryTerminal::Input::Keys)
      : terminal(width, input), console(terminal, files, clock) {
    terminal.useClock(&clock);
  }

  /// The terminal must show exactly what the model holds.
  void expectTerminalMirrorsModel() const {
    std::vector<std::string> model = console.rows();
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(terminal.row(row), model[row - 1]) << "row " << row << "\n" << terminal.screen();
    }
  }

  int tonesOf(int hertz) const {
    int count = 0;
    for (const auto& tone : terminal.tones()) count += tone.hertz == hertz;
    return count;
  }

  MemoryTerminal terminal;
  MemoryFileSystem files;
  FakeClock clock;
  Console console;
};

}  // namespace morvel::testing
