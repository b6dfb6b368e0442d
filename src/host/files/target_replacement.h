// The replacement of a print target: a new file made beside it and renamed into its place.
#pragma once

#include <memory>
#include <string_view>

#include "base/file_system.h"

namespace morvel {

/// Replaces the entry of `directory` that `hostName` matches (or creates one spelt as given) by
/// a new empty regular file, and returns it open for writing; what `FileSystem::create` promises
/// once the name is checked and the drive open. Raises FileAlreadyOpen when the entry is the
/// file `outline`, TooManyFiles when it is not a regular file or a symbolic link, the host's
/// condition for a refusal, and `TerminationSignal` when one has arrived.
std::unique_ptr<OutputFile> replaceTarget(int directory, std::string_view hostName,
                                          const FileIdentity& outline);

}  // namespace morvel
