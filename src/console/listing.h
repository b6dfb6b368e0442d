// The directory listing of the start screen.
#pragma once

#include <string>
#include <vector>

#include "console/screen_model.h"

namespace morvel {

/// Shows `hostNames` as 12-character entries (see listingEntry), as many to a row as leave 13
/// columns free behind the last one, each followed by a blank or, at the end of a row, a line
/// end; a line end closes a row left unfinished. Throws TerminationSignal, between two entries,
/// once a termination signal has arrived.
void showListing(ScreenModel& screen, const std::vector<std::string>& hostNames);

}  // namespace morvel
