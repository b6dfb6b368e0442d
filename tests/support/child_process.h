// A test step run in a child process: for what must not reach the test runner (mounts, a
// changed user, resource limits, signal handlers).
#pragma once

#include <filesystem>
#include <functional>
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

}  // namespace morvel::testing
