#include "base/text_to_integer.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/error_condition.h"

namespace morvel {

namespace {

constexpr const char* Operation = "textToInteger";

// Walks the text the way the rule reads it: blanks, tabs and line feeds are skipped before
// every character that is looked at.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  // The next character, upper-cased for letters, or -1 at the end of the text.
  int peek() {
    while (position_ < text_.size() &&
           (text_[position_] == ' ' || text_[position_] == '\t' || text_[position_] == '\n')) {
      ++position_;
    }
    if (position_ == text_.size()) return -1;
    return static_cast<unsigned char>(asciiUpper(text_[position_]));
  }
  void take() { ++position_; }
  /// True when nothing but blanks, tabs and line feeds is left.
  bool atEnd() { return peek() == -1; }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

int digitValue(int c, int radix) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < radix ? value : -1;
}

int16_t readRadixForm(NumberScanner& in) {
  int radix = 8;
  int c = in.peek();
  if (c == 'H') {
    radix = 16;
    in.take();
  } else if (c == 'O') {
    in.take();
  }
  uint32_t pattern = 0;
  for (int digit; (digit = digitValue(in.peek(), radix)) >= 0; in.take()) {
    pattern = pattern * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    if (pattern > 0xFFFF) throw ErrorCondition(cond::Overflow, Operation);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(pattern));
}

// Exponents are clamped here while they are read: far beyond every limit that matters, far
// from the range of int.
constexpr long ExponentClamp = 100000;

// A type suffix (%, # or !), or an E or D exponent with its sign; returns the exponent (0 for
// none).
long readSuffix(NumberScanner& in) {
  const int c = in.peek();
  if (c == '%' || c == '#' || c == '!') {
    in.take();
    return 0;
  }
  if (c != 'E' && c != 'D') return 0;
  in.take();
  bool negative = false;
  if (int s = in.peek(); s == '+' || s == '-') {
    negative = s == '-';
    in.take();
  }
  long exponent = 0;
  for (int d = in.peek(); d >= '0' && d <= '9'; d = in.peek()) {
    if (exponent < ExponentClamp) exponent = exponent * 10 + (d - '0');
    in.take();
  }
  return negative ? -exponent : exponent;
}

int16_t readDecimalForm(NumberScanner& in) {
  bool negative = false;
  if (int c = in.peek(); c == '+' || c == '-') {
    negative = c == '-';
    in.take();
  }

  // Significant digits (leading zeros dropped) and how many digits followed the point.
  std::string digits;
  long digitsAfterPoint = 0;
  bool seenPoint = false;
  for (int c = in.peek();; c = in.peek()) {
    if (c >= '0' && c <= '9') {
      if (!digits.empty() || c != '0') digits.push_back(static_cast<char>(c));
      if (seenPoint) ++digitsAfterPoint;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    in.take();
  }

  long scale = readSuffix(in) - digitsAfterPoint;
  if (scale > 38) throw ErrorCondition(cond::Overflow, Operation);
  if (digits.empty()) return 0;

  // The value is digits x 10^scale. Its integer part has digits.size() + scale digits: more
  // than 5 is beyond 16 bits, and below -1 the value is under 0.01 and rounds to 0. Only
  // between those bounds is the double needed, and then it is in range of a double.
  long integerDigits = static_cast<long>(digits.size()) + scale;
  if (integerDigits > 5) throw ErrorCondition(cond::Overflow, Operation);
  if (integerDigits < -1) return 0;

  double value = 0;
  digits.push_back('e');
  digits += std::to_string(scale);
  std::from_chars(digits.data(), digits.data() + digits.size(), value,
                  std::chars_format::scientific);
  double rounded = std::round(negative ? -value : value);  // halves away from zero
  if (rounded < -32768.0 || rounded > 32767.0) throw ErrorCondition(cond::Overflow, Operation);
  return static_cast<int16_t>(rounded);
}

// Blanks and up to four digits, nothing else, read as the rule reads them; nullopt for any other
// text. This is the shape of nearly every level field and answer.
std::optional<int16_t> plainDigits(std::string_view text) {
  int value = 0, digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 4) return std::nullopt;
      value = value * 10 + (c - '0');
    } else if (c != ' ' && c != '\t' && c != '\n') {
      return std::nullopt;
    }
  }
  return static_cast<int16_t>(value);
}

}  // namespace

namespace {

int16_t readNumber(NumberScanner& in) {
  if (in.peek() == '&') {
    in.take();
    return readRadixForm(in);
  }
  return readDecimalForm(in);
}

}  // namespace

int16_t textToInteger(std::string_view text) {
  if (std::optional<int16_t> value = plainDigits(text)) return *value;
  NumberScanner in(text);
  return readNumber(in);
}

std::optional<int16_t> wholeNumber(std::string_view text) {
  if (std::optional<int16_t> value = plainDigits(text)) return value;
  NumberScanner in(text);
  const int16_t value = readNumber(in);
  if (!in.atEnd()) return std::nullopt;
  return value;
}

}  // namespace morvel
