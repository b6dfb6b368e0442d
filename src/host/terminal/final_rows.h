// The last screen, left on the terminal's normal screen at the end.
#pragma once

#include <string>
#include <vector>

namespace morvel {

/// `rows` (code page 437 bytes) as UTF-8 lines: trailing blanks and blank rows at the end left out.
std::string finalRowsText(const std::vector<std::string>& rows);

/// Writes `text` whole to standard output past stdio, so that a signal in the middle loses
/// nothing; gives up when the terminal has gone.
void writeToStandardOutput(const std::string& text);

}  // namespace morvel
