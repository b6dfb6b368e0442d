// Where a job's formatted outline goes: a printer port, the screen or a disk file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "base/interfaces/file_system.h"
#include "base/interfaces/printer_port.h"
#include "base/print_settings.h"
#include "outline/layout/text_output.h"
#include "outline/open_outline.h"
#include "output/disk_target.h"
#include "output/print_target.h"
#include "output/screen_writer.h"

namespace morvel {

/// The print channel. One object lives for the whole run and is opened once per job; it keeps
/// each printer port's column from one job to the next. Every failure is an `ErrorCondition`.
class PrintChannel final : public TextOutput {
 public:
  PrintChannel(FileSystem& files, PrinterPorts& ports, ScreenWriter& screen);
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;
  ~PrintChannel() override;

  /// Opens `target` for writing; `outline` is the open outline, which is never the target and
  /// whose name a printer's job takes, and `later` the outlines still to come in the same run
  /// (none of which may be the target either).
  /// Raises BadFileNumber or BadFileName (name rules), BadFileMode (KYBD), DeviceUnavailable
  /// (CAS1, COM1, COM2, a missing port), FileAlreadyOpen (the open outline, also as the file of a
  /// printer port), TooManyFiles (the host refuses to create the file), DiskWriteProtect,
  /// DiskNotReady, DiskMediaError and PermissionDenied.
  void open(std::string_view target, const OpenOutline& outline,
            std::span<const FileIdentity> later = {});
  /// Opens the host file at `path` (as it stands: no name rules, no case folding) as a disk
  /// file target, replacing it as `open` replaces a disk file, with the same refusals.
  void openPath(std::string_view path, const OpenOutline& outline,
                std::span<const FileIdentity> later = {});
  /// Opens `stream` (standard output) as the target: it receives what a disk file would hold,
  /// without the end mark and the filler, and is written behind and in chunks where its writes
  /// are sure to end (OutputFile::writesBehind). Raises as a disk file's writes do.
  void openStream(std::unique_ptr<OutputFile> stream);
  /// Raise BadFileNumber when not open; DeviceTimeout, DeviceFault or OutOfPaper from a
  /// printer; DiskFull, DiskWriteProtect, DiskNotReady or DiskMediaError from a disk file (which
  /// is then closed, holding the records written before), always from writeText: a disk file's
  /// bytes reach the host in blocks, whichever call fills one.
  void writeText(std::string_view text) override {
    target(WriteTextOperation).writeText(text, WriteTextOperation);
  }
  void writeBlanks(int32_t count) override {
    target(WriteTextOperation).writeBlanks(count, WriteTextOperation);
  }
  void endLine() override { target(EndLineOperation).endLine(EndLineOperation); }
  /// Where a heading may be written in place: the free room of a disk file's or a stream's
  /// block, none for any other target or when not open. `commitSpan` takes what was written
  /// into it.
  OutputSpan freeSpan() { return disk_ != nullptr ? disk_->freeSpan() : OutputSpan{}; }
  void commitSpan(const OutputSpan& span) {
    if (disk_ != nullptr) disk_->commitSpan(span);
  }
  /// Where the target is the screen: shows the heading in one pass as the screen can
  /// (ScreenWriter::showHeading) and returns true; else false, with nothing written.
  bool showHeading(int level, std::string_view text, std::string_view label,
                   const PrintSettings& settings) {
    return onScreen_ && screen_.showHeading(level, text, label, settings);
  }
  /// Whether the target can take a job printed in chunks now: a disk file or a stream that
  /// writes behind (with `startNow` also before its own first blocks are written), or the plain
  /// screen with its cursor in column 1.
  bool takesChunks(bool startNow) const {
    if (disk_ != nullptr) return disk_->takesChunks(startNow);
    return onScreen_ && screen_.takesChunks();
  }
  /// Where a job in chunks puts them, with room for `blocks` chunks at once; nullptr where
  /// `takesChunks` is false. Raises as a write does.
  std::unique_ptr<ChunkTarget> chunkTarget(bool startNow, size_t blocks) {
    if (disk_ != nullptr) return disk_->chunkTarget(startNow, blocks);
    if (onScreen_ && screen_.takesChunks()) return screen_.chunkTarget(blocks);
    return nullptr;
  }
  /// The byte 12 as a text; the column does not change.
  void writeFormFeed();
  /// For a job that ends on a condition: every byte it printed to a disk file or a stream
  /// reaches the host first (DiskTarget::writeOut), so that a failed write of them is the
  /// condition met. Nothing for other targets.
  void writeOut() {
    if (disk_ != nullptr) disk_->writeOut();
  }
  /// Finishes the target: a disk file gets the mark 26 and zero filler to a whole record (a
  /// failed write raised from writeText, as every write of its bytes; a failure of the host's
  /// close from close). Does nothing when not open.
  void close();

  bool isOpen() const { return target_ != nullptr && target_->isOpen(); }
  /// True while the target is a file (a disk file or a stream): one that can hold several jobs
  /// in turn.
  bool isFile() const { return isOpen() && isFile_; }

 private:
  static constexpr const char* WriteTextOperation = "PrintChannel.writeText";
  static constexpr const char* EndLineOperation = "PrintChannel.endLine";

  /// The open target; raises BadFileNumber from `operation` when there is none.
  PrintTarget& target(const char* operation) {
    if (!target_) notOpen(operation);
    return *target_;
  }
  [[noreturn]] static void notOpen(const char* operation);
  /// A printer's job is called by the outline's name; a printer whose file is the outline is
  /// refused.
  std::unique_ptr<PrintTarget> openDevice(const FileSpec& denoted, const OpenOutline& outline,
                                          std::span<const FileIdentity> later);
  /// The disk file `create` makes, as the target; its conditions raised from `open`.
  void openDisk(const std::function<std::unique_ptr<OutputFile>()>& create);

  FileSystem& files_;
  PrinterPorts& ports_;
  ScreenWriter& screen_;
  std::array<int, 3> portColumn_{0, 0, 0};
  std::unique_ptr<PrintTarget> target_;
  DiskTarget* disk_ = nullptr;  // target_, when that is a disk file or a stream
  bool onScreen_ = false;       // target_ is the screen
  bool isFile_ = false;         // target_ is a disk file or a stream
};

}  // namespace morvel
