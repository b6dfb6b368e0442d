// The user's settings for one print job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace morvel {

/// One start character per outline level 1 to 20.
inline constexpr std::string_view AlphaScheme = "A1a1a1a1a1a1a1a1a1a1";
inline constexpr std::string_view NumericScheme = "11111111111111111111";

/// The eight settings the dialog asks for, as typed (the dialog shows them back), and what it
/// chooses from them for numbering and layout. Default-constructed it holds the defaults a
/// cycle reset writes, and the choices they give.
struct PrintSettings {
  std::string printTarget = "LPT1:";
  int16_t indentPerLevel = 3;
  int16_t lineSpacing = 1;
  int16_t separationLevel = 1;
  std::string numberingAnswer = "y";
  std::string numberingStyle = "A";
  int16_t leftMargin = 8;
  int16_t lineWidth = 66;

  // Chosen by `chooseLabels`, once per job, so that no heading reads the answers again.
  std::string labelScheme{AlphaScheme};
  bool numberingOn = true;
  bool sectionLabels = false;

  /// Chooses from the two numbering answers: numbering is on only for the whole answer "y" or
  /// "Y"; section labels (2.1.3) only for the whole style "S" or "s"; the alpha scheme only for
  /// the whole style "A" or "a", every other style (sections too) counting with numbers.
  void chooseLabels() {
    numberingOn = isWholeLetter(numberingAnswer, 'Y');
    sectionLabels = isWholeLetter(numberingStyle, 'S');
    labelScheme = isWholeLetter(numberingStyle, 'A') ? AlphaScheme : NumericScheme;
  }
  /// True when `answer` is the one letter `upper` in either case.
  static bool isWholeLetter(std::string_view answer, char upper) {
    return answer.size() == 1 && asciiUpper(answer[0]) == upper;
  }
};

}  // namespace morvel
