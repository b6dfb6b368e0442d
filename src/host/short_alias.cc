#include "host/short_alias.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "host/cp437.h"

namespace morvel {

namespace {

constexpr size_t kNameCharacters = 8;
constexpr size_t kExtensionCharacters = 3;
constexpr size_t kAliasPrefix = 6;

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The character at the start of `text` as a typed name gives it: its code page 437 byte, or -1
// when no typed name holds it (control codes and 127 are refused by the name rules, "/" by the
// host, and ":" always ends a prefix).
int nameCharacter(std::string_view text, size_t& length) {
  const int byte = cp437TypedByteAt(text, length);
  return byte < 32 || byte == 127 || byte == '/' || byte == ':' ? -1 : byte;
}

// True for 1 to `most` characters that a typed name gives, without "." and not ending in a blank
// (the filler blanks of a part never reach the host name).
bool typedPart(std::string_view part, size_t most) {
  size_t count = 0;
  int last = 0;
  for (size_t i = 0, length = 0; i < part.size(); i += length) {
    last = nameCharacter(part.substr(i), length);
    if (last < 0 || last == '.' || ++count > most) return false;
  }
  return count > 0 && last != ' ';
}

// Up to `most` characters of `part` as the alias shows them.
std::string aliasPart(std::string_view part, size_t most) {
  std::string out;
  for (size_t i = 0, length = 0; i < part.size() && out.size() < most; i += length) {
    const int c = nameCharacter(part.substr(i), length);
    if (c == ' ' || c == '.') continue;
    out.push_back(c < 0 ? '_' : asciiUpper(static_cast<char>(c)));
  }
  return out;
}

// The alias of number `n`, in code page 437 bytes: the prefix is cut where the number would
// make the name part longer than 8 characters.
std::string aliasOf(const std::string& prefix, const std::string& extension, size_t n) {
  std::string number = "~" + std::to_string(n);
  // Past 9,999,999 files of one prefix the name part would outgrow 8; no directory gets there.
  size_t keep = kNameCharacters > number.size() ? kNameCharacters - number.size() : 0;
  std::string alias = prefix.substr(0, std::min(keep, prefix.size())) + number;
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

struct LongName {
  size_t index;
  std::string prefix;
  std::string extension;
};

}  // namespace

bool reachedByTypedName(std::string_view hostName) {
  if (hostName.empty() || hostName.front() == ' ') return false;
  const size_t dot = hostName.rfind('.');
  if (dot == std::string_view::npos) return typedPart(hostName, kNameCharacters);
  return typedPart(hostName.substr(0, dot), kNameCharacters) &&
         typedPart(hostName.substr(dot + 1), kExtensionCharacters);
}

std::vector<std::string> shortAliases(const std::vector<std::string>& hostNames) {
  std::vector<std::string> aliases(hostNames.size());
  std::vector<LongName> longNames;
  // Aliases no file may get, in upper case: the real names that look like one, then the aliases
  // from 10 on (below 10 the first characters and the extension tell the aliases apart).
  std::unordered_set<std::string> taken;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    const std::string& name = hostNames[i];
    if (reachedByTypedName(name)) {
      if (name.find('~') != std::string::npos) {
        std::string upper = cp437FromUtf8(name);
        std::transform(upper.begin(), upper.end(), upper.begin(), asciiUpper);
        taken.insert(std::move(upper));
      }
      continue;
    }
    const size_t dot = name.rfind('.');
    std::string_view base = std::string_view(name).substr(0, dot);
    std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    longNames.push_back({i, aliasPart(base, kAliasPrefix), aliasPart(extension, kExtensionCharacters)});
  }
  if (longNames.empty()) return aliases;

  std::sort(longNames.begin(), longNames.end(), [&](const LongName& a, const LongName& b) {
    return hostNames[a.index] < hostNames[b.index];
  });
  std::unordered_map<std::string, size_t> nextNumber;
  for (const LongName& entry : longNames) {
    size_t& next = nextNumber.try_emplace(entry.prefix + '.' + entry.extension, 1).first->second;
    std::string alias = aliasOf(entry.prefix, entry.extension, next);
    while (taken.count(alias) != 0) alias = aliasOf(entry.prefix, entry.extension, ++next);
    if (next >= 10) taken.insert(alias);
    ++next;
    appendCp437AsUtf8(alias, aliases[entry.index]);
  }
  return aliases;
}

}  // namespace morvel
