// Where a job's formatted outline goes: a printer port, the screen or a disk file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/file_system.h"
#include "host/printer_port.h"
#include "outline/file_name.h"
#include "outline/open_outline.h"
#include "outline/text_output.h"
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
  /// whose name a printer's job takes.
  /// Raises 52/64 (name rules), 54 (KYBD), 68 (CAS1, COM1, COM2, a missing port), 55 (the open
  /// outline), 67 (the host refuses to create the file), 70/71/72/75.
  void open(std::string_view target, const OpenOutline& outline);
  /// Raises 52 when not open; 24/25/27 from a printer; 61/70/71/72 from a disk file (after 61 the
  /// file is closed, holding the records written before).
  void writeText(std::string_view text) override;
  void writeBlanks(int32_t count) override;
  void endLine() override;
  /// The byte 12 as a text; the column does not change.
  void writeFormFeed();
  /// Finishes the target: a disk file gets the mark 26 and zero filler to a whole record. Does
  /// nothing when not open.
  void close();

  bool isOpen() const;

  /// A disk file reaches the host in blocks of this many bytes (whole records); only the last
  /// block, written on `close`, is shorter.
  static constexpr size_t DiskBlockBytes = 64 * 1024;

 private:
  struct State;
  enum class Kind;
  // The steps of every kind but the common disk case, kept out of line.
  [[gnu::noinline]] void writeBytes(std::string_view text, const char* operation);
  [[gnu::noinline]] void writeManyBlanks(int32_t count);
  [[gnu::noinline]] void endLineElsewhere();
  void sendToPrinter(std::string_view bytes, const char* operation);
  void appendToDisk(const char* data, size_t size, const char* operation);
  void writeDiskBlock(size_t size, const char* operation);
  void dropDiskFile();
  FileSystem& files_;
  PrinterPorts& ports_;
  ScreenWriter& screen_;
  std::array<int, 3> portColumn_{0, 0, 0};
  std::unique_ptr<State> state_;
};

}  // namespace morvel
