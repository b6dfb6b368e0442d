// Searches over byte strings that the heading loop runs for every line: 16 bytes at a time
// where the machine has SSE2 (every x86-64 does), a plain loop elsewhere.
#pragma once

#include <cstddef>

namespace morvel {

/// The index of the first byte below 32 in `data[0, size)`, or `size` when there is none.
size_t findControlByte(const char* data, size_t size);

/// For a line end search: the index of the first byte below 32 in `data[0, size)`, or of a byte
/// above 127 before it, or `size` when there is neither. Which bytes above 127 it stops at is its
/// own choice (the caller steps over them as text); in return it takes fewer steps per byte than
/// findControlByte.
size_t findControlOrHighByte(const char* data, size_t size);

/// The index of the first byte outside 32 to 126 (printable ASCII) in `data[0, size)`, or
/// `size` when there is none.
size_t findNonAscii(const char* data, size_t size);

/// True when every byte of `data[0, size)` is printable ASCII (32 to 126). Made for short texts
/// (a heading, a label): no byte is looked at one by one past the first 8.
bool isPrintableAscii(const char* data, size_t size);

/// The index of the first of two blanks in a row in `data[0, size)`, or `size` when there are
/// none.
size_t findDoubleBlank(const char* data, size_t size);

/// The index of the last blank (byte 32) in `data[0, size)`, or `size` when there is none.
size_t findLastBlank(const char* data, size_t size);

}  // namespace morvel
