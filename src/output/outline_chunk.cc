#include "output/outline_chunk.h"

#include <algorithm>
#include <new>

#include "base/format_facts.h"
#include "base/interfaces/termination.h"
#include "outline/heading_parse.h"
#include "outline/heading_record.h"
#include "outline/line_rule.h"

namespace morvel {

static_assert(MaxLineBytes <= 255, "a common line's text lies within its first 255 bytes");

void OutlineChunk::allocate(size_t chunkBytes, size_t lookBytes) {
  storage = newPageBlock(PageBytes + Before + chunkBytes + lookBytes + TextSlack);
  bytes = storage.get();
}

bool OutlineChunk::read(InputFile& file, bool first, size_t lookBytes) {
  readFrom = first ? nominal : nominal - Before;
  bytes = storage.get() + readFrom % PageBytes;
  begin = 0;
  stops = false;
  transfer = CounterTransfer{};
  headings.clear();
  failure.reset();
  laidOut = 0;
  const size_t wanted = static_cast<size_t>(nextNominal + lookBytes - readFrom);
  size = 0;
  try {
    // A read that returns once the run has begun to end reads no further.
    while (size < wanted && hostTermination().pending() == 0) {
      const size_t got = file.readAt(bytes + size, wanted - size, readFrom + size);
      if (got == 0) break;
      size += got;
    }
  } catch (const ErrorCondition&) {
    // The bytes before the failure are printed; the job's own reading then meets it.
  }
  if (!first) {
    const size_t last = std::min(Before + lookBytes, size);
    begin = findCertainLineStart(bytes, Before, last);
    if (begin > last) return false;
  }
  const size_t next = static_cast<size_t>(nextNominal - readFrom);
  if (size < next) {
    end = size;  // the file ends within the chunk
    stops = true;
    return true;
  }
  const size_t last = std::min(next + lookBytes, size);
  end = findCertainLineStart(bytes, std::max(next, Before), last);
  if (end > last) {
    end = next;  // its lines go on past the place of the next one's first line
    stops = true;
  }
  return true;
}

void OutlineChunk::scan() {
  size_t at = begin;
  while (at < end) {
    HeadingView heading;
    const size_t taken = takeCommonHeading(bytes + at, size - at, heading);
    if (taken == 0) {
      stops = true;
      break;
    }
    try {
      headings.push_back(ScannedHeading{static_cast<uint16_t>(taken),
                                        static_cast<uint8_t>(heading.text.data() - (bytes + at)),
                                        static_cast<uint8_t>(heading.text.size()), heading.level});
    } catch (const std::bad_alloc&) {
      // No room to note more: the job's own thread prints on from here.
      stops = true;
      break;
    }
    transfer.add(heading.level);
    at += taken;
  }
  end = at;
}

size_t OutlineChunk::lineOf(size_t n) const {
  size_t at = begin;
  for (size_t i = 0; i < n; ++i) at += headings[i].taken;
  return at;
}

LevelCounters OutlineChunk::countersBefore(size_t n) const {
  CounterTransfer before;
  for (size_t i = 0; i < n; ++i) before.add(headings[i].level);
  return before.after(start);
}

}  // namespace morvel
