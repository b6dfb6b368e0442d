#include "support/child_process.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error_condition.h"

namespace morvel::testing {

std::string inChild(const std::function<std::string()>& step) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    ::close(report[0]);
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
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(report[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return result.empty() ? "died" : result;
}

std::string withTmpfs(const std::filesystem::path& dir, const char* options,
                      const std::function<std::string()>& step) {
  return inChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) return CannotSetUp;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return CannotSetUp;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return CannotSetUp;
    return step();
  });
}

}  // namespace morvel::testing
