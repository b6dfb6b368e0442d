// The outline reader on any file: the headings it gives are exactly those of a plain reading of
// the line rules (CR, CR LF, runs of line feeds, bytes 0 dropped, the mark 26, the 255-byte
// cut), it ends, and its only conditions are 5 (a negative level) and the read failure that the
// first input byte may inject.
//
// Input: one flag byte (bit 0: reads fail with condition 72 after a number of bytes given by
// the other bits), then the file's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "outline/heading_record.h"
#include "outline/outline_reader.h"
#include "support/line_rules.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"

namespace {

// Headings up to the end of the outline, and the condition that stopped them, if any.
using Reading = morvel::testing::HeadingsByTheRules;

[[noreturn]] void fail(const char* what, size_t index) {
  std::fprintf(stderr, "%s (heading %zu)\n", what, index);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool failingReads = flags & 1;

  morvel::testing::MemoryFileSystem files;
  files.addFile(0, "Fuzz.tlo", std::string(bytes));
  if (failingReads) {
    files.readFailsAt = {static_cast<size_t>(flags >> 1) * 5, morvel::cond::DiskMediaError};
  }
  morvel::testing::MemoryPrinterPorts ports(3);
  morvel::OutlineReader reader(files, ports);

  Reading got;
  try {
    reader.open("FUZZ.TLO");
    morvel::HeadingRecord heading;
    while (reader.nextHeading(heading)) {
      if (got.headings.size() > bytes.size()) fail("more headings than bytes", got.headings.size());
      got.headings.push_back(heading);
    }
  } catch (const morvel::ErrorCondition& condition) {
    got.condition = condition.code();
  }
  reader.close();
  reader.close();
  if (reader.isOpen()) fail("still open after close", 0);

  Reading expected = morvel::testing::headingsByTheRules(bytes);
  if (failingReads && got.condition == morvel::cond::DiskMediaError) {
    // The failure surfaces wherever the reader happens to fetch its next block: what came
    // before it must still be right.
    if (got.headings.size() > expected.headings.size()) fail("headings past the end", 0);
    expected.headings.resize(got.headings.size());
    expected.condition = got.condition;
  }
  if (got.condition != expected.condition) {
    std::fprintf(stderr, "condition %d, expected %d\n", got.condition, expected.condition);
    fail("wrong condition", got.headings.size());
  }
  if (got.headings.size() != expected.headings.size()) {
    std::fprintf(stderr, "%zu headings, expected %zu\n", got.headings.size(),
                 expected.headings.size());
    fail("wrong number of headings", 0);
  }
  for (size_t i = 0; i < got.headings.size(); ++i) {
    if (got.headings[i].level != expected.headings[i].level) fail("wrong level", i);
    if (got.headings[i].text != expected.headings[i].text) fail("wrong text", i);
    if (got.headings[i].text.size() > 254) fail("text longer than 254 bytes", i);
  }
  return 0;
}
