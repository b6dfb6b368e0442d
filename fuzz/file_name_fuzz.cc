// The file-name rules on any name: only conditions 52 and 64; a disk file's 8 + 3 name holds no
// control byte and no "."; its host name never leaves the drive's directory; and a plain host
// name read back by the rules gives the same 8 + 3 name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "outline/file_name.h"

namespace {

// Aborts so the fuzzer records the input as a crash. The `%.*s` needs an int precision, and
// printing stops at a NUL byte inside the name.
[[noreturn]] void fail(const char* what, std::string_view name) {
  std::fprintf(stderr, "%s for the name \"%.*s\"\n", what, static_cast<int>(name.size()),
               name.data());
  std::abort();
}

// Changes ASCII a to z only, whatever the locale; bytes from 128 up pass through.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isSerialPrefix(std::string_view prefix) {
  return prefix.size() == 4 && upper(prefix[0]) == 'C' && upper(prefix[1]) == 'O' &&
         upper(prefix[2]) == 'M' && (prefix[3] == '1' || prefix[3] == '2');
}

// Accepts a refusal with condition 52 as a valid outcome; any name that is returned must pass the
// checks below.
void checkHostName(const morvel::FileSpec& denoted, std::string_view name) {
  std::string host;
  try {
    host = morvel::hostFileName(denoted, "open");
  } catch (const morvel::ErrorCondition& condition) {
    if (condition.code() != morvel::cond::BadFileNumber) fail("host name: not condition 52", name);
    return;
  }
  // Emptiness is ruled out first because `host[0]` is read below.
  if (host.empty() || host == "." || host == "..") fail("host name empty, . or ..", name);
  if (host.find('/') != std::string::npos) fail("host name with a /", name);
  if (host.find('\0') != std::string::npos) fail("host name with a NUL", name);

  // A plain ASCII host name that the rules can read back must give the same 8 + 3 name.
  bool plain = host[0] != '.' && host.find(':') == std::string::npos;
  // Bytes from 128 up fail one of the two bounds whether char is signed or unsigned.
  for (char c : host) plain = plain && c >= 32 && c < 127;
  if (!plain) return;
  morvel::FileSpec again;
  try {
    again = morvel::parseFileName(host, "open");
  } catch (const morvel::ErrorCondition&) {
    fail("the host name is refused by the rules", name);
  }
  // `host` has no colon here, so it must read back as a file of drive 0 even if `denoted` names
  // another drive.
  if (again.isDevice() || again.drive != 0 || again.name != denoted.name)
    fail("the host name reads back as another name", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 255) size = 255;
  std::string_view name(reinterpret_cast<const char*>(data), size);
  size_t colon = name.find(':');
  std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);

  morvel::FileSpec denoted;
  try {
    denoted = morvel::parseFileName(name, "open");
  } catch (const morvel::ErrorCondition& condition) {
    if (condition.code() == morvel::cond::BadFileName) {
      // Without a colon the prefix is empty, so the length, which would wrap, is never computed.
      // "COM1:" and 65 more bytes give 70 - 4 - 1 = 65, enough for condition 64.
      if (!isSerialPrefix(prefix) || name.size() - colon - 1 <= 64)
        fail("condition 64 without a long COM1:/COM2: name", name);
      return 0;
    }
    if (condition.code() != morvel::cond::BadFileNumber) fail("a condition other than 52", name);
    if (isSerialPrefix(prefix) && name.size() - colon - 1 <= 64)
      fail("a short COM1:/COM2: name refused", name);
    return 0;
  }

  if (colon == std::string_view::npos && (denoted.isDevice() || denoted.drive != 0))
    fail("a name without a colon is not a file of the current drive", name);
  // '@' stands for drive 0 and A for 1, so Y gives 25 and is the last letter that may be accepted;
  // Z would give 26.
  if (denoted.drive < 0 || denoted.drive > 25) fail("drive out of range", name);
  if (prefix.size() == 1) {
    char letter = upper(prefix[0]);
    int drive = letter == '@' ? 0 : letter - 'A' + 1;
    if (denoted.isDevice() || denoted.drive != drive) fail("wrong drive", name);
  }
  if (denoted.isDevice()) return 0;
  for (char c : denoted.name) {
    // The cast keeps bytes from 128 up, negative where char is signed, from counting as control
    // bytes.
    if (static_cast<unsigned char>(c) < 32) fail("control byte in the 8 + 3 name", name);
    if (c == '.') fail("a . in the 8 + 3 name", name);
  }
  checkHostName(denoted, name);
  return 0;
}
