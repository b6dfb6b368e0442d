/*
 * Turns the counts in ReadNotes into at most two warnings, one per kind of change; a count of zero
 * gives none.
 */
#include "control/job_signals.h"

#include <string>

namespace morvel {

void warnNotes(const ReadNotes& notes, std::string_view outline, JobSignals& signals) {
  // One unmapped character in notes.md starts the line "morvel: notes.md: 1 character".
  const std::string name = "morvel: " + std::string(outline) + ": ";
  if (notes.unmapped > 0) {
    signals.warn(name + std::to_string(notes.unmapped) +
                 (notes.unmapped == 1 ? " character" : " characters") +
                 " without a code page 437 byte read as \"?\"");
  }
  if (notes.cut > 0) {
    signals.warn(name + std::to_string(notes.cut) +
                 (notes.cut == 1 ? " heading text" : " heading texts") +
                 " cut to what a heading holds");
  }
}

}  // namespace morvel
