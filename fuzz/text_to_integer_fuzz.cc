// textToInteger on any text: the only condition it may raise is 6, and neither the blanks, tabs
// and line feeds in a text nor the case of its letters change what it reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "base/text_to_integer.h"

namespace {

struct Outcome {
  bool overflow = false;
  int16_t value = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome evaluate(std::string_view text) {
  try {
    return {false, morvel::textToInteger(text)};
  } catch (const morvel::ErrorCondition& condition) {
    if (condition.code() != morvel::cond::Overflow) {
      std::fprintf(stderr, "condition %d\n", condition.code());
      std::abort();
    }
    return {true, 0};
  }
}

void expectSame(const Outcome& expected, std::string_view variant, const char* what) {
  Outcome got = evaluate(variant);
  if (got == expected) return;
  std::fprintf(stderr, "%s changed the result: %d/%d became %d/%d for \"%.*s\"\n", what,
               expected.overflow, expected.value, got.overflow, got.value,
               static_cast<int>(variant.size()), variant.data());
  std::abort();
}

// Plain decimal integers ("-123", "+7", "00042") have an obvious value.
bool plainInteger(std::string_view text, Outcome& outcome) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  double value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  outcome.overflow = value < -32768 || value > 32767;
  outcome.value = outcome.overflow ? 0 : static_cast<int16_t>(value);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 255) size = 255;  // an answer or a level field is never longer
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Outcome outcome = evaluate(text);

  std::string stripped;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') stripped += c;
  }
  expectSame(outcome, stripped, "removing blanks, tabs and line feeds");

  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  expectSame(outcome, upper, "upper case");

  Outcome plain;
  if (plainInteger(stripped, plain) && !(plain == outcome)) {
    std::fprintf(stderr, "plain integer \"%s\" read as %d/%d\n", stripped.c_str(), outcome.overflow,
                 outcome.value);
    std::abort();
  }
  return 0;
}
