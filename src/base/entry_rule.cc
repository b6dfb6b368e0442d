/*
 * Decodes a line as typed UTF-8, else keeps its raw bytes.
 */
#include "base/entry_rule.h"

#include <optional>

#include "base/cp437.h"
#include "base/format_facts.h"

namespace morvel {

std::string entryOf(std::string_view line) {
  // One byte per character, so the limit already bounds this result.
  if (std::optional<std::string> typed = cp437FromTypedUtf8(line, MaxLineBytes)) return *typed;
  std::string bytes(line);
  cutToEntry(bytes);
  return bytes;
}

void cutToEntry(std::string& entry) {
  // Unguarded, resize would pad a shorter entry with zero bytes.
  if (entry.size() > MaxLineBytes) entry.resize(MaxLineBytes);
}

}  // namespace morvel
