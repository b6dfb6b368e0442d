/*
 * Supplies the default run of blanks, passing writeText a view of a reused, growing buffer.
 */
#include "output/print_target.h"

namespace morvel {

void PrintTarget::writeBlanks(int32_t count, const char* operation) {
  if (count <= 0) return;
  if (blanks_.size() < static_cast<size_t>(count)) blanks_.resize(count, ' ');
  writeText(std::string_view(blanks_.data(), count), operation);
}

}  // namespace morvel
