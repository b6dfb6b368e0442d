#include "host/streams/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morvel {

bool writeStandardOutput(std::string_view text, std::string& error) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A buffered write fails only when the buffer reaches the file: at the flush, or at the close.
  int failure = 0;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) failure = errno != 0 ? errno : EIO;
  if (std::fclose(stdout) != 0 && failure == 0) failure = errno;
  if (failure == 0) return true;
  error = "write error: ";
  error += std::strerror(failure);
  return false;
}

}  // namespace morvel
