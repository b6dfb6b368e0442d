/*
 * Opens the outlines and targets named on the command line and chooses the name under which a
 * failure is reported. A name comes in two forms, the dialog's answer and the argument's own bytes
 * (hostName): nameRuleOf judges the answer, and its rule decides which form is opened. The
 * standard stream name is tested before that rule. outlineFiles collects file identities that the
 * target functions can take as `later`, to keep a target from being one of the outlines.
 */
#include "control/job_files.h"

#include <span>
#include <vector>

#include "console/answer_split.h"
#include "control/command_line_names.h"
#include "control/job_cycle.h"
#include "control/print_job.h"
#include "control/settings_questions.h"
#include "formats/format_readers.h"
#include "outline/file_name.h"
#include "outline/outline_reader.h"
#include "output/print_channel.h"

namespace morvel {

OutlineFormat formatOf(const CommandLine& line, std::string_view answer,
                       const std::string& hostName) {
  // An explicit --from comes first, even for standard input, which has no extension to judge by
  // and otherwise counts as a .TLO.
  if (line.job.from) return *line.job.from;
  if (answer == StandardStreamName) return OutlineFormat::Tlo;
  return outlineFormatOfName(hostName.empty() ? answer : std::string_view(hostName));
}

void openOutline(OutlineReader& reader, StandardStreams& streams, std::string_view answer,
                 const std::string& hostName, OutlineNames& names, OutlineFormat format,
                 const HeadingSourceMaker& source) {
  const bool tlo = format == OutlineFormat::Tlo;
  if (answer == StandardStreamName) {
    names = {std::string(StandardStreamName), std::string(StandardStreamName)};
    reader.openStream(streams.openInput(), StandardStreamName, source);
    return;
  }
  // `names` is assigned before each open, because an open that throws leaves them as the only
  // record of which file was tried.
  switch (nameRuleOf(answer)) {
    case NameRule::HostFile:
      // A long name without an extension is the file of that name, or else the .TLO of it.
      if (tlo && hostName.find('.') == std::string::npos) {
        try {
          names = {hostName, hostName};
          reader.openPath(hostName, hostName);
          return;
        } catch (const ErrorCondition& condition) {
          // Only a missing file leads to the second try. "ProjectPlanning" that exists but cannot
          // be opened is reported as such, not passed over for ProjectPlanning.TLO.
          if (condition.code() != cond::FileNotFound) throw;
        }
        names = {hostName + ".TLO", hostName + ".TLO"};
        reader.openPath(names.reported, names.reported);
        return;
      }
      // Reached by a long name that has a dot or is read in another format: like a path, it is
      // opened exactly as given.
      [[fallthrough]];
    case NameRule::HostPath:
      names = {hostName, hostName};
      reader.openPath(hostName, hostName, source);
      return;
    case NameRule::Dialog:
      break;
  }
  if (!tlo) {
    names = {std::string(answer), hostName.empty() ? std::string(answer) : hostName};
    reader.open(answer, source);
    return;
  }
  // Both forms get the extension, so "plan" is opened as plan.TLO and also reported with it.
  names = {JobCycle::completeOutlineName(answer), JobCycle::completeOutlineName(hostName)};
  reader.open(names.shown);
}

std::vector<FileIdentity> outlineFiles(const CommandLine& line, FileSystem& files,
                                       PrinterPorts& ports, StandardStreams& streams) {
  // Sized up front so that entry k belongs to outline k; a skipped or failed outline leaves its
  // entry at the default value instead of shifting the others.
  std::vector<FileIdentity> identities(line.outlines.size());
  OutlineReader reader(files, ports);
  for (size_t k = 0; k < line.outlines.size(); ++k) {
    const std::string answer = splitAnswer(line.outlines[k].entry).value_or(std::string());
    if (answer == StandardStreamName) continue;  // nothing to compare
    try {
      OutlineNames names;
      // Opened only: the identity is all that is wanted of it.
      openOutline(reader, streams, answer, line.outlines[k].hostName, names,
                  formatOf(line, answer, line.outlines[k].hostName), nullptr);
      identities[k] = reader.openedOutline().identity;
    } catch (const ErrorCondition&) {
    }
    // Runs after a failed open too, so the next outline starts with a closed reader.
    reader.close();
  }
  return identities;
}

std::string openTarget(PrintChannel& channel, StandardStreams& streams, std::string_view target,
                       const std::string& hostName, const OpenOutline& outline,
                       std::span<const FileIdentity> later) {
  if (target == StandardStreamName) {
    channel.openStream(streams.openOutput());
    return std::string(StandardStreamName);
  }
  // Host files and host paths are opened by the argument's own bytes; only a dialog name goes
  // through the channel's own name handling, where the answer is opened but hostName is reported.
  if (nameRuleOf(target) != NameRule::Dialog) {
    channel.openPath(hostName, outline, later);
    return hostName;
  }
  channel.open(target, outline, later);
  return hostName.empty() ? std::string(target) : hostName;
}

std::string reportOf(const ErrorCondition& condition, const std::string& outline,
                     const std::string& target) {
  const std::string_view operation = condition.operation();
  // rfind with position 0 tests for a prefix. A condition from "OutlineWriter.open" with target
  // out.md is reported as "out.md: ..."; with an empty target the outline's name is used instead.
  const bool ofTarget =
      (operation.rfind("PrintChannel.", 0) == 0 || operation.rfind("OutlineWriter.", 0) == 0) &&
      !target.empty();
  return (ofTarget ? target : outline) + ": " + reportText(condition);
}

std::unique_ptr<OutputFile> openConversionTarget(std::string_view target,
                                                 const std::string& hostName, FileSystem& files,
                                                 StandardStreams& streams,
                                                 const OpenOutline& outline,
                                                 std::span<const FileIdentity> later) {
  constexpr const char* Operation = "OutlineWriter.open";
  if (target == StandardStreamName) return streams.openOutput();
  // The current outline is added to the later ones, so neither it nor they can be overwritten by
  // the conversion.
  std::vector<FileIdentity> outlines{outline.identity};
  outlines.insert(outlines.end(), later.begin(), later.end());
  try {
    if (nameRuleOf(target) != NameRule::Dialog) return files.createPath(hostName, outlines);
    const FileSpec denoted = parseFileName(target, Operation);
    if (denoted.isDevice()) throw ErrorCondition(cond::BadFileMode, Operation);
    if (outline.isNamedBy(denoted)) throw ErrorCondition(cond::FileAlreadyOpen, Operation);
    return files.create(denoted.drive, hostFileName(denoted, Operation), outlines);
  } catch (const ErrorCondition& condition) {
    // Keeps the code but replaces the operation: reportOf recognises the "OutlineWriter." prefix
    // and so names the target. With the file system's own operation the report could blame the
    // outline.
    throw ErrorCondition(condition.code(), Operation);
  }
}

void openOutlineOfRun(const CommandLine& line, size_t k, Prompter& prompter, OutlineReader& reader,
                      StandardStreams& streams, OutlineNames& names, ReadNotes& notes) {
  // Emptied before the question, which may throw: a report must not carry the previous outline's
  // name.
  names = {};
  const std::string answer = prompter.ask({FileQuestion, "", "", ""});
  // `k` must be a valid index and the outline the prompter answers for, since the host name is
  // taken from the line and the answer from the prompter.
  const OutlineFormat format = formatOf(line, answer, line.outlines[k].hostName);
  openOutline(reader, streams, answer, line.outlines[k].hostName, names, format,
              headingSourceMaker(format, notes));
}

}  // namespace morvel
