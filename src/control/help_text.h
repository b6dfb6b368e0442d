// What the command line shows for --help and --version.
#pragma once

#include <string_view>

namespace morvel {

/// The text of --help: the usage, the options (one line per question of SettingsQuestions), and
/// where the full manual is.
std::string_view helpText();
/// The text of --version.
std::string_view versionText();

}  // namespace morvel
