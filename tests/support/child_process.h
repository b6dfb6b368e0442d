// A child process driven by a test: told when to go on, watched until it sleeps in the kernel,
// waited for with a generous bound. Signals and their handlers concern a whole process, so the
// tests of them run their subject in a child of its own.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace morvel::testing {

/// How long a test waits for a child before it gives up: far longer than anything here takes
/// on a loaded machine or under the sanitizers, so reaching it means the child is stuck.
constexpr std::chrono::seconds ChildPatience{120};

/// The state letter of process `pid` ("R", "S", "T", "Z" ...), or "" once it is gone.
inline std::string processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t end = line.rfind(')');  // the command name may hold blanks
  if (end == std::string::npos || end + 2 >= line.size()) return "";
  return line.substr(end + 2, 1);
}

/// Waits until `pid` sleeps in the kernel (state S), which a child that has said it is about
/// to block does only once it blocks. False when it never did within ChildPatience.
inline bool waitUntilAsleep(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + ChildPatience;
  while (processState(pid) != "S") {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// Waits for child `pid` to end and gives its exit status, or -1 when a signal ended it. When it
/// has not ended within ChildPatience it is killed and the result is empty.
inline std::optional<int> waitForExit(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + ChildPatience;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

/// A one-way pipe on which a child says "now" to its parent.
class Handshake final {
 public:
  Handshake() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Handshake() {
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  Handshake(const Handshake&) = delete;
  Handshake& operator=(const Handshake&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  /// In the child: says "now" (the pipe never fills with one byte, so this never blocks).
  void signal() { (void)!::write(fds_[1], "!", 1); }
  /// In the parent: waits for the child's "now"; false when the child ended without it or
  /// did not say it within ChildPatience.
  bool await() {
    ::close(fds_[1]);
    fds_[1] = -1;
    pollfd readable{fds_[0], POLLIN, 0};
    int millis = static_cast<int>(std::chrono::milliseconds(ChildPatience).count());
    char byte = 0;
    return ::poll(&readable, 1, millis) == 1 && ::read(fds_[0], &byte, 1) == 1;
  }

 private:
  int fds_[2];
};

}  // namespace morvel::testing
