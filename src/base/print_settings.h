// The user's settings for one print job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

/// One start character per outline level 1 to 20.
inline constexpr std::string_view AlphaScheme = "A1a1a1a1a1a1a1a1a1a1";
inline constexpr std::string_view NumericScheme = "11111111111111111111";

/// The eight settings the dialog asks for, and the label scheme it chooses. Default-constructed
/// it holds the defaults a cycle reset writes.
struct PrintSettings {
  std::string printTarget = "LPT1:";
  int16_t indentPerLevel = 3;
  int16_t lineSpacing = 1;
  int16_t separationLevel = 1;
  std::string numberingAnswer = "y";
  std::string numberingStyle = "A";
  int16_t leftMargin = 8;
  int16_t lineWidth = 66;
  std::string labelScheme{AlphaScheme};

  /// Numbering is on only for the whole answer "y" or "Y".
  bool numberingOn() const { return isLetter(numberingAnswer, 'y'); }
  /// Section labels (2.1.3) only for the whole answer "S" or "s".
  bool sectionStyle() const { return isLetter(numberingStyle, 's'); }

 private:
  // The whole answer is the one letter `lower`, in either case. Asked once or twice per heading,
  // so it is kept to a few instructions.
  static bool isLetter(const std::string& answer, char lower) {
    return answer.size() == 1 && (answer[0] == lower || answer[0] == lower - ('a' - 'A'));
  }
};

}  // namespace morvel
