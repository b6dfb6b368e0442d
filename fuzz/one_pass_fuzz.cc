// The heading printer's one-pass path, and the heading loop in chunks, against the general
// steps on any outline and any settings: the same bytes, the same headings and the same
// condition, to a disk file or the screen.
//
// Input: 8 bytes of settings and host (numbering, style, indent, spacing, separation, margin,
// width, then the host: bit 0 the screen as the target, else a disk file that fills up where
// bit 2 is set; for the screen, bit 2 the command line's screen, bit 3 its width of 40, the
// high bits its starting column; bit 1 and the high bits the read sizes), then the outline's
// bytes. The high bits of the spacing, separation and width bytes size the chunks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/print_settings.h"
#include "support/two_paths.h"

namespace {

constexpr size_t HeadBytes = 8;

morvel::PrintSettings settingsFrom(const uint8_t* head) {
  static const char* const Styles[] = {"A", "N", "S", "x"};
  morvel::PrintSettings settings;
  settings.numberingAnswer = head[0] & 1 ? "n" : "y";
  settings.numberingStyle = Styles[head[1] % 4];
  settings.indentPerLevel = static_cast<int16_t>(static_cast<int8_t>(head[2]) / 8);
  settings.lineSpacing = static_cast<int16_t>(head[3] % 5) - 1;
  settings.separationLevel = static_cast<int16_t>(head[4] % 23) - 1;
  settings.leftMargin =
      head[5] == 255 ? 1000 : static_cast<int16_t>(static_cast<int8_t>(head[5]) / 4);
  settings.lineWidth = static_cast<int16_t>(head[6]) - 10;
  settings.chooseLabels();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < HeadBytes) return 0;
  const morvel::PrintSettings settings = settingsFrom(data);
  const uint8_t hostByte = data[7];
  const std::string outline(reinterpret_cast<const char*>(data + HeadBytes), size - HeadBytes);

  morvel::testing::JobHost host;
  if (hostByte & 1) {
    host.target = "SCRN:";
    host.plainScreen = (hostByte & 4) != 0;
    host.screenWidth = hostByte & 8 ? 40 : 80;
    host.screenColumn = 1 + (hostByte >> 4) * 5 % host.screenWidth;
  }
  if (hostByte & 2) {
    const size_t step = 1 + (hostByte >> 4);
    host.readSize = [step](size_t) { return step * 7; };
  }
  if (hostByte & 4) host.writeFailsAt = {{static_cast<size_t>(hostByte >> 3) * 97, int16_t{61}}};

  const morvel::testing::JobResult general =
      morvel::testing::printJob(outline, settings, host, false);
  const morvel::testing::JobResult onePass =
      morvel::testing::printJob(outline, settings, host, true);
  if (!(general == onePass)) {
    std::fprintf(stderr,
                 "the one-pass path differs: %zu/%zu headings, \"%s\"/\"%s\", %zu/%zu bytes\n",
                 onePass.headings, general.headings, onePass.condition.c_str(),
                 general.condition.c_str(), onePass.bytes.size(), general.bytes.size());
    std::abort();
  }

  // Chunks small enough that every kind of line meets their bounds.
  morvel::ChunkPlan plan;
  plan.workers = 1 + data[6] % 3;
  plan.chunkBytes = 16 + static_cast<size_t>(data[3] >> 3) * 13;
  plan.lookBytes = 4 + static_cast<size_t>(data[4] >> 3) * 7;
  plan.startWriterNow = true;
  host.chunks = plan;
  const morvel::testing::JobResult inChunks =
      morvel::testing::printJob(outline, settings, host, true);
  if (inChunks.condition != general.condition || inChunks.bytes != general.bytes) {
    std::fprintf(stderr, "the job in chunks differs: \"%s\"/\"%s\", %zu/%zu bytes\n",
                 inChunks.condition.c_str(), general.condition.c_str(), inChunks.bytes.size(),
                 general.bytes.size());
    std::abort();
  }
  return 0;
}
