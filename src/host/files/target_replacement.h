// The replacement of a print target: a new file made beside it and renamed into its place.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "base/interfaces/file_system.h"

namespace morvel {

/// How a target's name finds its entry.
enum class TargetMatch {
  IgnoringCase,  // a drive's file: ASCII case aside, as the listing shows it
  Exact,         // a host path: the entry spelt exactly so
};

/// Replaces the entry of `directory` that `hostName` matches (or creates one spelt as given) by
/// a new empty regular file, and returns it open for writing; what `FileSystem::create` promises
/// once the name is checked and the directory open. Raises FileAlreadyOpen when the entry is one
/// of the files `outlines`, TooManyFiles when it is not a regular file or a symbolic link, the
/// host's condition for a refusal, and `TerminationSignal` when one has arrived.
std::unique_ptr<OutputFile> replaceTarget(int directory, std::string_view hostName,
                                          std::span<const FileIdentity> outlines,
                                          TargetMatch match = TargetMatch::IgnoringCase);

}  // namespace morvel
