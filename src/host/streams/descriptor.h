// One open file descriptor, closed with its owner.
#pragma once

#include <unistd.h>

namespace morvel {

/// Owns one open file descriptor (or none, -1) and closes it when destroyed.
class Descriptor final {
 public:
  /// Takes `fd` over.
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  /// The descriptor, still owned.
  int get() const { return fd_; }
  /// Gives the descriptor up to the caller; none is owned after.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace morvel
