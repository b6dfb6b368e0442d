// The questions asked before every print job.
#pragma once

#include "base/print_settings.h"
#include "console/console.h"

namespace morvel {

/// Asks for each setting with its current value and stores the answers; chooses the labels
/// (PrintSettings::chooseLabels) and applies the width rule. Raises Overflow for a number
/// answer out of range.
void runSettingsDialog(Console& console, PrintSettings& settings);

}  // namespace morvel
