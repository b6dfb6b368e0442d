#include "host/threads/processors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace morvel {

namespace {

constexpr int MostWorkers = 8;

// The processors of the CPU affinity; 0 where the host does not say.
int affinityProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// A whole number 0 or more, the whole of `text`; -1 for anything else.
long long wholeNumber(std::string_view text) {
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return -1;
  return value;
}

// The processors that the quota of one group's cpu.max ("max 100000", "150000 100000") gives,
// rounded up; 0 for no quota.
int quotaProcessors(const std::string& group) {
  std::ifstream file("/sys/fs/cgroup" + group + "/cpu.max");
  std::string quota;
  std::string period;
  if (!(file >> quota >> period)) return 0;
  const long long q = wholeNumber(quota);
  const long long p = wholeNumber(period);
  if (q <= 0 || p <= 0) return 0;
  return static_cast<int>(std::max<long long>(1, (q + p - 1) / p));
}

// The fewest processors a quota of the process's group or of a group above it gives; 0 for
// none. cgroup v2 names the group in the line "0::/path" of /proc/self/cgroup.
int cgroupProcessors() {
  std::ifstream file("/proc/self/cgroup");
  std::string line;
  std::string group;
  while (std::getline(file, line)) {
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  }
  if (group.empty() || group[0] != '/') return 0;
  int fewest = 0;
  for (;;) {
    if (const int quota = quotaProcessors(group == "/" ? "" : group); quota > 0) {
      fewest = fewest == 0 ? quota : std::min(fewest, quota);
    }
    if (group == "/") return fewest;
    const size_t slash = group.rfind('/');
    group = slash == 0 ? "/" : group.substr(0, slash);
  }
}

}  // namespace

int usableProcessors() {
  int processors = affinityProcessors();
  if (const int quota = cgroupProcessors(); quota > 0) {
    processors = processors == 0 ? quota : std::min(processors, quota);
  }
  return std::max(processors, 1);
}

std::optional<int> workersAsked() {
  const char* text = std::getenv("MORVEL_WORKERS");
  if (text == nullptr) return std::nullopt;
  const long long value = wholeNumber(text);
  if (value < 0) return std::nullopt;
  return static_cast<int>(std::min<long long>(value, MostWorkers));
}

}  // namespace morvel
