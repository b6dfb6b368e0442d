// Whole host files read and written by tests that work on real directories.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morvel::testing {

/// The bytes of the file at `path` (empty when it cannot be read).
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// Replaces the file at `path` by `bytes`.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace morvel::testing
