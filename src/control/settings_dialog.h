// The questions asked before every print job.
#pragma once

#include "base/print_settings.h"
#include "console/console.h"

namespace morvel {

/// Asks for each setting with its current value and stores the answers; chooses the label scheme
/// and applies the width rule. Raises 6 for a number answer out of range.
void runSettingsDialog(Console& console, PrintSettings& settings);

}  // namespace morvel
