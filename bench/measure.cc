// measure IN OUT PROGRAM [ARGS...]: runs PROGRAM with standard input from IN and standard output
// to OUT (either may be "-" to keep the caller's; OUT "|" is a pipe that measure reads and
// discards, as a fast reader would) and prints one line on standard error:
// "<wall seconds> <peak resident KiB> <exit status> <CPU seconds>" (CPU: user and system time
// of the child together). The peak is the child's own high-water
// mark (getrusage of the waited-for child), so no GNU time is needed. Exit status 128 + N means
// the child died of signal N.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; }

bool redirect(const char* path, int fd, int flags) {
  if (std::strcmp(path, "-") == 0) return true;
  int opened = open(path, flags, 0644);
  if (opened < 0) return false;
  if (dup2(opened, fd) < 0) return false;
  close(opened);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: measure IN OUT PROGRAM [ARGS...]\n");
    return 2;
  }
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const bool toPipe = std::strcmp(argv[2], "|") == 0;
  int pipeEnds[2] = {-1, -1};
  if (toPipe && pipe(pipeEnds) != 0) {
    std::perror("pipe");
    return 1;
  }
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    if (toPipe && (dup2(pipeEnds[1], STDOUT_FILENO) < 0 || close(pipeEnds[0]) != 0 ||
                   close(pipeEnds[1]) != 0)) {
      std::perror("measure: pipe");
      _exit(127);
    }
    if (!redirect(argv[1], STDIN_FILENO, O_RDONLY) ||
        (!toPipe && !redirect(argv[2], STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC))) {
      std::perror("measure: redirect");
      _exit(127);
    }
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  if (toPipe) {
    close(pipeEnds[1]);
    static char sink[1 << 16];
    for (;;) {
      ssize_t got = read(pipeEnds[0], sink, sizeof sink);
      if (got > 0 || (got < 0 && errno == EINTR)) continue;
      break;
    }
    close(pipeEnds[0]);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 1;
    }
  }
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  std::fprintf(stderr, "%.6f %ld %d %.6f\n", seconds(end) - seconds(start), usage.ru_maxrss,
               exitStatus, cpu);
  return 0;
}
