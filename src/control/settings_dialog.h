// The questions asked before every print job.
#pragma once

#include "base/print_settings.h"
#include "base/prompter.h"

namespace morvel {

/// Asks each question of the settings table (control/settings_questions.h) that is to be asked,
/// with its current value, through `prompter`, and stores the answers; chooses the labels
/// (PrintSettings::chooseLabels) and applies the width rule. Raises Overflow for a number
/// answer out of range.
void runSettingsDialog(Prompter& prompter, PrintSettings& settings);

}  // namespace morvel
