// Searches over byte strings that the heading loop runs for every line: 16 bytes at a time
// where the machine has SSE2 (every x86-64 does), 32 at a time for the line-end search where it
// has AVX2 (asked of the processor at start), a plain loop elsewhere.
#pragma once

#include <cstddef>

namespace morvel {

/// The index of the first byte below 32 in `data[0, size)`, or `size` when there is none.
size_t findControlByte(const char* data, size_t size);

/// The index of the first byte outside 32 to 126 (printable ASCII) in `data[0, size)`, or
/// `size` when there is none.
size_t findNonAscii(const char* data, size_t size);

/// The index of the last blank (byte 32) in `data[0, size)`, or `size` when there is none.
size_t findLastBlank(const char* data, size_t size);

/// The instructions the searches may use, each level including the ones before it.
enum class SearchLevel { Plain, Sse2, Avx2 };
/// The best level this machine and build have.
SearchLevel bestSearchLevel();
/// Makes the searches use `level` at most (for the tests that hold every level to the same
/// results) and returns the level in force before. Not for use while another thread searches.
SearchLevel limitSearchLevel(SearchLevel level);

}  // namespace morvel
