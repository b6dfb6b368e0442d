/*
 * Sends each opening of the channel to one target, which stays in use until the next opening or
 * close. A text target is parsed into a drive and name or a device, while a path or a stream skips
 * the name rules. Each of the three ways in closes the previous target first, then sets the target
 * together with the flags that the inline calls of the header consult to pick the disk or screen
 * shortcuts. Closing resets them all together, so they never describe a target that is gone.
 */
#include "output/print_channel.h"

#include <vector>

#include "base/error_condition.h"
#include "outline/file_name.h"
#include "output/disk_target.h"
#include "output/printer_target.h"
#include "output/screen_target.h"

namespace morvel {

namespace {

constexpr const char* OpenOperation = "PrintChannel.open";
constexpr const char* FormFeedOperation = "PrintChannel.writeFormFeed";
constexpr const char* CloseOperation = "PrintChannel.close";

}  // namespace

PrintChannel::PrintChannel(FileSystem& files, PrinterPorts& ports, ScreenWriter& screen)
    : files_(files), ports_(ports), screen_(screen) {}

PrintChannel::~PrintChannel() {
  try {
    close();
  } catch (const ErrorCondition&) {
    // Nobody is left to report to; what reached the host stays there.
  }
}

void PrintChannel::notOpen(const char* operation) {
  throw ErrorCondition(cond::BadFileNumber, operation);
}

namespace {

// The open outline's identity first, then those still to come.
std::vector<FileIdentity> outlinesOf(const OpenOutline& outline,
                                     std::span<const FileIdentity> later) {
  std::vector<FileIdentity> all{outline.identity};
  all.insert(all.end(), later.begin(), later.end());
  return all;
}

}  // namespace

void PrintChannel::open(std::string_view target, const OpenOutline& outline,
                        std::span<const FileIdentity> later) {
  // A condition raised while finishing the old target leaves here, before the new name is even
  // parsed.
  close();
  FileSpec denoted = parseFileName(target, OpenOperation);
  if (denoted.isDevice()) {
    target_ = openDevice(denoted, outline, later);
    return;
  }
  // This must come before the create call, which replaces an existing file: the outline still
  // being read would be lost.
  if (outline.isNamedBy(denoted)) throw ErrorCondition(cond::FileAlreadyOpen, OpenOperation);
  std::string hostName = hostFileName(denoted, OpenOperation);
  const std::vector<FileIdentity> outlines = outlinesOf(outline, later);
  openDisk([&] { return files_.create(denoted.drive, hostName, outlines); });
}

void PrintChannel::openPath(std::string_view path, const OpenOutline& outline,
                            std::span<const FileIdentity> later) {
  close();
  const std::vector<FileIdentity> outlines = outlinesOf(outline, later);
  openDisk([&] { return files_.createPath(path, outlines); });
}

// Runs `create` inside the try, so its conditions keep their code but name the open operation. The
// members are set only once the target exists; after a failure the channel stays closed.
void PrintChannel::openDisk(const std::function<std::unique_ptr<OutputFile>()>& create) {
  try {
    auto disk = std::make_unique<DiskTarget>(create(), WriteTextOperation);
    // Taken before the move below, which leaves `disk` empty; `target_` remains the owner.
    disk_ = disk.get();
    target_ = std::move(disk);
    isFile_ = true;
  } catch (const ErrorCondition& condition) {
    throw ErrorCondition(condition.code(), OpenOperation);
  }
}

void PrintChannel::openStream(std::unique_ptr<OutputFile> stream) {
  close();
  auto disk = std::make_unique<DiskTarget>(std::move(stream), WriteTextOperation,
                                           DiskTarget::Ending::Nothing);
  disk_ = disk.get();
  target_ = std::move(disk);
  isFile_ = true;
}

std::unique_ptr<PrintTarget> PrintChannel::openDevice(const FileSpec& denoted,
                                                      const OpenOutline& outline,
                                                      std::span<const FileIdentity> later) {
  switch (denoted.device) {
    case Device::Lpt1:
    case Device::Lpt2:
    case Device::Lpt3: {
      const int port = printerPortOf(denoted.device);
      PrinterPort* printer = ports_.port(port);
      if (printer == nullptr) throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
      // A port whose path is the open outline would write into the file being read.
      for (const FileIdentity& identity : outlinesOf(outline, later)) {
        if (printer->identity().sameFileAs(identity)) {
          throw ErrorCondition(cond::FileAlreadyOpen, OpenOperation);
        }
      }
      // Reached only after the identity checks, so a refused port is not given the job's name.
      printer->nameJob(outline.name);
      // Ports count from 1 and the columns from 0: port 3 uses `portColumn_[2]`.
      return std::make_unique<PrinterTarget>(*printer, portColumn_[port - 1]);
    }
    case Device::Screen:
      onScreen_ = true;
      return std::make_unique<ScreenTarget>(screen_);
    case Device::Keyboard:
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    case Device::Cassette:
    case Device::Com1:
    case Device::Com2:
    case Device::None:  // a disk file, never asked for here
      break;
  }
  throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
}

void PrintChannel::writeFormFeed() { target(FormFeedOperation).writeText("\f", FormFeedOperation); }

void PrintChannel::close() {
  // The target is moved out and the flags reset before its close can raise. If it does raise, the
  // local pointer still destroys the target, and a second close, such as the destructor's, finds
  // nothing to do.
  std::unique_ptr<PrintTarget> target = std::move(target_);
  disk_ = nullptr;
  onScreen_ = false;
  isFile_ = false;
  if (target) target->close(CloseOperation);
}

}  // namespace morvel
