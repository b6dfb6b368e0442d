// Test steps run in child processes: for what must not reach the test runner (mounts, a changed
// user, resource limits, signal handlers), and children a test drives: told when to go on,
// watched until they sleep in the kernel, waited for with a generous bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morvel::testing {

/// What a step returns when the machine does not let it set up what it needs; the test then
/// skips.
inline const std::string CannotSetUp = "cannot set up";

/// Runs `step` in a child process and returns its report: what `step` returned ("ok" by
/// convention), "condition N in OPERATION" for a condition it raised, "exception" for anything
/// else thrown, "died" when the child ended without a report.
std::string inChild(const std::function<std::string()>& step);

/// `step` in a child process, with a tmpfs of `options` (as for mount(8)) mounted on `dir` in a
/// private mount namespace, so that nothing stays mounted whatever happens.
std::string withTmpfs(const std::filesystem::path& dir, const char* options,
                      const std::function<std::string()>& step);

/// How long a test waits for a child before it gives up: far longer than anything here takes
/// on a loaded machine or under the sanitizers, so reaching it means the child is stuck.
constexpr std::chrono::seconds ChildPatience{120};

/// The state letter of process `pid` ("R", "S", "T", "Z" ...), or "" once it is gone.
std::string processState(pid_t pid);

/// Waits until `pid` sleeps in the kernel (state S), which a child that has said it is about
/// to block does only once it blocks. False when it never did within ChildPatience.
bool waitUntilAsleep(pid_t pid);

/// Waits for child `pid` to end and gives its exit status, or -1 when a signal ended it. When it
/// has not ended within ChildPatience it is killed and the result is empty.
std::optional<int> waitForExit(pid_t pid);

/// A one-way pipe on which a child says "now" to its parent.
class Handshake final {
 public:
  Handshake();
  ~Handshake();
  Handshake(const Handshake&) = delete;
  Handshake& operator=(const Handshake&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  /// In the child: says "now" (the pipe never fills with one byte, so this never blocks).
  void signal();
  /// In the parent: waits for the child's "now"; false when the child ended without it or
  /// did not say it within ChildPatience.
  bool await();

 private:
  int fds_[2];
};

}  // namespace morvel::testing
