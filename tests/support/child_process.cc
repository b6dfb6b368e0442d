/*
 * Runs test steps in forked children and watches children by process id. inChild carries a step's
 * result back as text over a pipe, and withTmpfs builds on it by giving the child its own mounts
 * first. The waiting functions poll against a deadline, so a stuck child cannot hang the test run.
 */
#include "support/child_process.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "base/error_condition.h"

namespace morvel::testing {

std::string inChild(const std::function<std::string()>& step) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    ::close(report[0]);
    // This value stays in place when the step throws something other than an ErrorCondition.
    std::string result = "exception";
    try {
      result = step();
    } catch (const ErrorCondition& condition) {
      result = "condition " + std::to_string(condition.code()) + " in " + condition.operation();
    } catch (...) {
    }
    (void)!::write(report[1], result.data(), result.size());
    _exit(0);  // never back into the test runner
  }
  ::close(report[1]);
  std::string result;
  char buffer[256];
  // Reads to the end of the pipe before waiting for the child; a report larger than the pipe holds
  // would otherwise block the child while the parent waits for it.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(report[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  // A failed fork also ends here as "died", since nobody writes to the pipe.
  return result.empty() ? "died" : result;
}

std::string withTmpfs(const std::filesystem::path& dir, const char* options,
                      const std::function<std::string()>& step) {
  return inChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) return CannotSetUp;
    // A new namespace can still share mount events with the old one, so everything is made private
    // before the tmpfs is mounted.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return CannotSetUp;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return CannotSetUp;
    return step();
  });
}

std::string processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name may itself contain ')', so the last one counts: in "12 (a) b) S 1" the state stands
  // two characters after it.
  size_t end = line.rfind(')');  // the command name may hold blanks
  if (end == std::string::npos || end + 2 >= line.size()) return "";
  return line.substr(end + 2, 1);
}

bool waitUntilAsleep(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + ChildPatience;
  while (processState(pid) != "S") {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::optional<int> waitForExit(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + ChildPatience;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed child is still reaped, so that it does not stay behind as a zombie.
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Handshake::Handshake() {
  if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
}

Handshake::~Handshake() {
  for (int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
}

void Handshake::signal() { (void)!::write(fds_[1], "!", 1); }

// The parent's copy of the write end has to go first: then a child that dies silently leaves an
// end of file, poll returns and the read of 0 bytes gives false at once.
bool Handshake::await() {
  ::close(fds_[1]);
  // Marks the end as closed, so the destructor does not close that number again.
  fds_[1] = -1;
  pollfd readable{fds_[0], POLLIN, 0};
  int millis = static_cast<int>(std::chrono::milliseconds(ChildPatience).count());
  char byte = 0;
  return ::poll(&readable, 1, millis) == 1 && ::read(fds_[0], &byte, 1) == 1;
}

}  // namespace morvel::testing
