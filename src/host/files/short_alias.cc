#include "host/files/short_alias.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"
#include "base/cp437.h"

namespace morvel {

namespace {

constexpr size_t NameCharacters = 8;
constexpr size_t ExtensionCharacters = 3;
constexpr size_t AliasPrefix = 6;

// The character at the start of `text` as a typed name gives it: its code page 437 byte, or -1
// when no typed name holds it (control codes and 127 are refused by the name rules, "/" by the
// host, and ":" always ends a prefix).
int nameCharacter(std::string_view text, size_t& length) {
  int byte = static_cast<unsigned char>(text[0]);
  if (byte < 0x80) {
    length = 1;
  } else {
    byte = cp437TypedByteAt(text, length);
  }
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
  // Appended, not "~" + ...: GCC 12 sees a false overlap in that operator+ when optimising.
  std::string number = "~";
  number += std::to_string(n);
  // Past 9,999,999 files of one prefix the name part would outgrow 8; no directory gets there.
  size_t keep = NameCharacters > number.size() ? NameCharacters - number.size() : 0;
  std::string alias = prefix.substr(0, std::min(keep, prefix.size())) + number;
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

// The long names of one directory that share the first characters and the extension.
struct Group {
  std::string prefix;
  std::string extension;
  // Their host names, each with its index among all names.
  std::vector<std::pair<std::string_view, size_t>> members;
};

// A hash of `name` with ASCII letters in upper case, so that names equal but for case share it.
uint64_t foldedHash(std::string_view name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(asciiUpper(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

// Of the names that a typed name reaches and that are equal but for ASCII case, only the first
// bytewise keeps its name: true for each of the others, which get aliases as long names do.
// Names are grouped by a hash of their folded form, so that a directory without such names
// costs one sort of numbers.
std::vector<bool> caseTwins(const std::vector<std::string>& hostNames) {
  std::vector<std::pair<uint64_t, size_t>> keyed;
  keyed.reserve(hostNames.size());
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (reachedByTypedName(hostNames[i])) keyed.emplace_back(foldedHash(hostNames[i]), i);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<bool> twins(hostNames.size());
  for (size_t first = 0, end = 0; first < keyed.size(); first = end) {
    end = first + 1;
    while (end < keyed.size() && keyed[end].first == keyed[first].first) ++end;
    for (size_t x = first; x < end && end - first > 1; ++x) {
      const std::string& name = hostNames[keyed[x].second];
      for (size_t y = first; y < end; ++y) {
        const std::string& other = hostNames[keyed[y].second];
        if (other < name && equalsIgnoringAsciiCase(other, name)) {
          twins[keyed[x].second] = true;
          break;
        }
      }
    }
  }
  return twins;
}

}  // namespace

bool reachedByTypedName(std::string_view hostName) {
  if (hostName.empty() || hostName.front() == ' ') return false;
  const size_t dot = hostName.rfind('.');
  if (dot == std::string_view::npos) return typedPart(hostName, NameCharacters);
  return typedPart(hostName.substr(0, dot), NameCharacters) &&
         typedPart(hostName.substr(dot + 1), ExtensionCharacters);
}

std::vector<std::string> shortAliases(const std::vector<std::string>& hostNames) {
  std::vector<std::string> aliases(hostNames.size());
  const std::vector<bool> twins = caseTwins(hostNames);
  // Real names that look like an alias, in upper case: no long name gets them.
  std::unordered_set<std::string> realNames;
  std::vector<Group> groups;
  std::unordered_map<std::string, size_t> groupOf;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    const std::string& name = hostNames[i];
    if (!twins[i] && reachedByTypedName(name)) {
      if (name.find('~') != std::string::npos) {
        std::string upper = cp437FromUtf8(name);
        std::transform(upper.begin(), upper.end(), upper.begin(), asciiUpper);
        realNames.insert(std::move(upper));
      }
      continue;
    }
    const size_t dot = name.rfind('.');
    std::string_view base = std::string_view(name).substr(0, dot);
    std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    std::string prefix = aliasPart(base, AliasPrefix);
    std::string shortExtension = aliasPart(extension, ExtensionCharacters);
    auto [found, added] = groupOf.try_emplace(prefix + '.' + shortExtension, groups.size());
    if (added) groups.push_back({std::move(prefix), std::move(shortExtension), {}});
    groups[found->second].members.emplace_back(name, i);
  }
  if (groups.empty()) return aliases;

  auto isRealName = [&](const std::string& alias) {
    return !realNames.empty() && realNames.count(alias) != 0;
  };
  // From ~10 on the prefix is cut, so two groups of one extension may come to the same alias;
  // only groups that get that far need to look at the aliases given before.
  std::unordered_map<std::string, size_t> farGroups;  // per extension
  std::vector<bool> goesFar(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    size_t belowTen = 9;
    for (size_t n = 1; n < 10 && !realNames.empty(); ++n) {
      if (isRealName(aliasOf(groups[g].prefix, groups[g].extension, n))) --belowTen;
    }
    goesFar[g] = groups[g].members.size() > belowTen;
    if (goesFar[g]) ++farGroups[groups[g].extension];
  }
  // Groups in the order of their characters, members in the bytewise order of their host
  // names, so that the aliases depend on the names alone, not on the directory's order.
  std::vector<size_t> order(groups.size());
  for (size_t g = 0; g < order.size(); ++g) order[g] = g;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::tie(groups[a].prefix, groups[a].extension) <
           std::tie(groups[b].prefix, groups[b].extension);
  });
  std::unordered_set<std::string> given;
  for (size_t g : order) {
    Group& group = groups[g];
    std::sort(group.members.begin(), group.members.end());
    const bool shared = goesFar[g] && farGroups[group.extension] > 1;
    size_t n = 0;
    for (const auto& [name, index] : group.members) {
      std::string alias;
      do {
        alias = aliasOf(group.prefix, group.extension, ++n);
      } while (isRealName(alias) || (shared && n >= 10 && given.count(alias) != 0));
      if (shared && n >= 10) given.insert(alias);
      if (std::all_of(alias.begin(), alias.end(), [](char c) { return c >= 0; })) {
        aliases[index] = std::move(alias);
      } else {
        appendCp437AsUtf8(alias, aliases[index]);
      }
    }
  }
  return aliases;
}

}  // namespace morvel
