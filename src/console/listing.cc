#include "console/listing.h"

#include "base/interfaces/termination.h"
#include "console/listing_entry.h"

namespace morvel {

void showListing(ScreenModel& screen, const std::vector<std::string>& hostNames) {
  for (const std::string& name : hostNames) {
    // A directory may hold a great many names: a run that is ending does not draw them all.
    hostTermination().check();
    screen.showGlyphs(listingEntry(name));
    if (screen.columnsUsed() + 13 < screen.width()) {
      screen.drawGlyph(' ');
    } else {
      screen.lineEnd();
    }
  }
  if (screen.column() != 1) screen.lineEnd();
}

}  // namespace morvel
