// The files of the command line's jobs: each outline and target opened by its name rule, and the
// name a report of a failure gives.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_condition.h"
#include "base/interfaces/file_system.h"
#include "base/interfaces/printer_port.h"
#include "base/interfaces/standard_streams.h"
#include "base/prompter.h"
#include "control/command_line.h"
#include "formats/outline_format.h"
#include "formats/read_notes.h"
#include "outline/heading_source.h"
#include "outline/open_outline.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

/// The answer that names standard input or output.
inline constexpr std::string_view StandardStreamName = "-";

/// An outline as the job opened it: the name its job screen shows (code page 437 bytes, as the
/// dialog completes it) and the name its reports give (the argument's own bytes).
struct OutlineNames {
  std::string shown;
  std::string reported;
};

/// The format an outline is read in: --from's, else the one its name's extension chooses.
OutlineFormat formatOf(const CommandLine& line, std::string_view answer,
                       const std::string& hostName);

/// Opens the outline `answer` (the file question's answer; `hostName` the same argument's own
/// bytes) by its name rule, read in `format` through `source` (a .TLO's name gets its .TLO, another
/// format's is taken as it stands; without `source` the file is only opened); `names` are set
/// before each try, so that a failure names what failed.
void openOutline(OutlineReader& reader, StandardStreams& streams, std::string_view answer,
                 const std::string& hostName, OutlineNames& names, OutlineFormat format,
                 const HeadingSourceMaker& source);

/// Opens the run's outline `k`: asks `prompter` the file question for it and opens the answer
/// by its name rule in its format (`openOutline`), its source counting into `notes`; `names`
/// are emptied first.
void openOutlineOfRun(const CommandLine& line, size_t k, Prompter& prompter, OutlineReader& reader,
                      StandardStreams& streams, OutlineNames& names, ReadNotes& notes);

/// The file of each outline of the run, where it can be opened now (an invalid identity where it
/// cannot, or for standard input): none of them may be the target, which is opened before their
/// jobs run. One that cannot be opened fails in its own job.
std::vector<FileIdentity> outlineFiles(const CommandLine& line, FileSystem& files,
                                       PrinterPorts& ports, StandardStreams& streams);

/// Opens the target `target` (the print-to answer; `hostName` the -o argument's own bytes) by
/// its name rule; gives the name its reports give.
std::string openTarget(PrintChannel& channel, StandardStreams& streams, std::string_view target,
                       const std::string& hostName, const OpenOutline& outline,
                       std::span<const FileIdentity> later);

/// The target of the headings written in another format (`target` the print-to answer,
/// `hostName` the -o argument's own bytes): standard output for "-", else a file by its name
/// rule, never one of the outlines and never a device, which takes printed bytes.
std::unique_ptr<OutputFile> openConversionTarget(std::string_view target,
                                                 const std::string& hostName, FileSystem& files,
                                                 StandardStreams& streams,
                                                 const OpenOutline& outline,
                                                 std::span<const FileIdentity> later);

/// The name a report of `condition` gives: the target's for the print channel's and the outline
/// writer's operations, else the outline's.
std::string reportOf(const ErrorCondition& condition, const std::string& outline,
                     const std::string& target);

}  // namespace morvel
