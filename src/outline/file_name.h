// What a file or device name denotes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace morvel {

enum class Device { None, Keyboard, Screen, Cassette, Com1, Com2, Lpt1, Lpt2, Lpt3 };

/// A device, or a disk file: drive 0 (current) or 1..25 (A..Y) and an 8 + 3 name filled with
/// blanks.
struct FileSpec {
  Device device = Device::None;
  int drive = 0;
  std::array<char, 11> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  /// True for a device name, false for a disk file.
  bool isDevice() const { return device != Device::None; }
  /// Same drive and same 11-byte name (never true for a device).
  bool sameDiskFile(const FileSpec& other) const;
};

/// The printer port (1 to 3) of LPT1 to LPT3.
constexpr int printerPortOf(Device device) {
  return 1 + static_cast<int>(device) - static_cast<int>(Device::Lpt1);
}

/// Interprets `name` by the file-name rules. Raises BadFileNumber for a name they refuse and
/// BadFileName for COM1:/COM2: with more than 64 bytes after the colon; `operation`
/// names the caller in the condition. A device's name slots are left blank.
FileSpec parseFileName(std::string_view name, const char* operation);

/// The host file name of a disk file: the name part without filler, then "." and the extension
/// without filler when it is not empty, bytes 128-255 as the UTF-8 of their code page 437
/// characters. Raises BadFileNumber when a host file name cannot hold it (empty, "/" inside, "." or
/// "..").
std::string hostFileName(const FileSpec& file, const char* operation);

}  // namespace morvel
