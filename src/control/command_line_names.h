// How the command line takes a name (OUTLINE or TARGET): as the dialog would, or as a host file.
#pragma once

#include <string_view>

namespace morvel {

/// Which rules a command-line name goes by.
enum class NameRule {
  Dialog,    // drive letters, devices, .TLO supplied, ASCII case folded, aliases
  HostPath,  // a name with "/": the host path as it stands, relative to the current directory
  HostFile,  // a name the 8 + 3 rules cannot hold: the host file of exactly that name
};

/// The rule for `name`, an answer after the split (code page 437 bytes). A name with "/" is a
/// host path; else one with a prefix (a colon) is the dialog's; else one whose name part (up to
/// the first ".") is over 8 bytes, whose extension is over 3, or that holds a second "." is a
/// host file; every other name is the dialog's. So every name the shell completes reaches its
/// file, and every name the dialog's rules can hold keeps their meaning.
NameRule nameRuleOf(std::string_view name);

}  // namespace morvel
