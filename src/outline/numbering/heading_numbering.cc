/*
 * Wraps the buffer form of numberHeading for callers that want a string and an exception.
 */
#include "outline/numbering/heading_numbering.h"

#include "base/error_condition.h"

namespace morvel {

void numberHeading(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                   std::string& label) {
  LabelBuffer buffer;
  std::string_view formed;
  if (!numberHeading(level, settings, counters, buffer, formed)) refuseLabel();
  // `formed` points into the local buffer, so its characters are copied before that goes.
  label.assign(formed);
}

void refuseLabel() { throw ErrorCondition(cond::IllegalFunctionCall, "numberHeading"); }

}  // namespace morvel
