/*
 * Picks a name's rule from its bytes alone, a slash outweighing a colon.
 */
#include "control/command_line_names.h"

namespace morvel {

NameRule nameRuleOf(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return NameRule::HostPath;
  if (name.find(':') != std::string_view::npos) return NameRule::Dialog;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() > 8 ? NameRule::HostFile : NameRule::Dialog;
  const std::string_view extension = name.substr(dot + 1);
  // `dot` is the name part's length: PLAN.TLO gives 4 and 3, Dialog; plan.text 4 and 4, HostFile.
  if (dot > 8 || extension.size() > 3 || extension.find('.') != std::string_view::npos) {
    return NameRule::HostFile;
  }
  return NameRule::Dialog;
}

}  // namespace morvel
