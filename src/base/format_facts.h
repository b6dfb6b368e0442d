// The facts of the outline format, the output format and the screen that several rules share,
// each stated once here.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvel {

/// Outline levels 1 to 20 are numbered, each with a counter and a character of the scheme.
inline constexpr int Levels = 20;
/// The largest character code a label may hold.
inline constexpr int LargestCode = 255;
/// The byte that ends an outline wherever it stands, and that a disk file's text ends with.
inline constexpr char EndMark = 26;
/// The most bytes an input line of an outline or a typed answer holds.
inline constexpr size_t MaxLineBytes = 255;
/// The title line of the start screen; its version is the project's major and minor version
/// (CMake's project()).
inline constexpr std::string_view ProgramTitle =
    "MORVEL v. " MORVEL_TITLE_VERSION " -- TELSO! Formatting Outline Printer";

/// The screen's rows that hold text (1 to 24): it scrolls below the last one.
inline constexpr int TextRows = 24;

/// A disk file is read and written in records of this many bytes.
inline constexpr size_t RecordBytes = 128;
}  // namespace morvel
