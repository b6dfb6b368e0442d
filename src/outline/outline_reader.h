// Reads heading lines from the outline file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/interfaces/file_system.h"
#include "base/interfaces/printer_port.h"
#include "outline/file_name.h"
#include "outline/heading_record.h"
#include "outline/heading_source.h"
#include "outline/open_outline.h"

namespace morvel {

class OutlineLines;

/// The outline source of one job. Reads a disk file in 128-byte records through a bounded
/// buffer, so an outline of any size is read in constant memory. Every failure is an
/// `ErrorCondition` (see the methods).
class OutlineReader final {
 public:
  /// `ports` tells which printer ports exist (a missing one is DeviceUnavailable before the
  /// direction is looked at).
  OutlineReader(FileSystem& files, PrinterPorts& ports);
  OutlineReader(const OutlineReader&) = delete;
  OutlineReader& operator=(const OutlineReader&) = delete;
  ~OutlineReader();

  /// Opens `name` for reading. Raises BadFileNumber or BadFileName (name rules), BadFileMode
  /// (SCRN, LPTn), DeviceUnavailable (CAS1, COM1, COM2, a missing port), FileNotFound (no such
  /// file), DiskWriteProtect, DiskNotReady, DiskMediaError or PermissionDenied (host failures).
  /// The keyboard is accepted. After a failed open nothing stays open. With `format`, the file
  /// is read in another program's format: its headings come from the source `format` makes of
  /// it (which raises what it raises), and the line operations and fast paths below have none.
  void open(std::string_view name, const HeadingSourceMaker& format = nullptr);
  /// Opens the host file at `path` as it stands (no name rules, no drive, no case folding), called
  /// `name`, read as `open` reads with `format`. Raises FileNotFound (none, or not a regular file)
  /// and the host's conditions.
  void openPath(std::string_view path, std::string_view name,
                const HeadingSourceMaker& format = nullptr);
  /// Opens `stream` (standard input) as the outline, called `name`; its identity is invalid, so
  /// no target is refused as the outline. Raises what its first read raises.
  void openStream(std::unique_ptr<InputFile> stream, std::string_view name,
                  const HeadingSourceMaker& format = nullptr);
  /// True when no byte is left, or the next byte is 26. Raises IllegalFunctionCall for the
  /// keyboard, BadFileNumber when closed, and the host's condition when reading fails.
  bool atEnd();
  /// The next line by the line rules (CR, LF runs, NUL dropped, 26, the 255-byte cut); raises
  /// InputPastEnd when nothing is left.
  std::string readLine();
  /// Fills `heading` with the next heading and returns true, or returns false at the end of the
  /// outline. Raises IllegalFunctionCall for a negative level. Reuses `heading.text`'s storage.
  bool nextHeading(HeadingRecord& heading);
  /// The next heading as `nextHeading` gives it, when its line is a common one: it begins with
  /// ".", holds no byte 0, 10 or 26, ends in 13 10 within the bytes already read and within 254
  /// bytes, and its level field is a digit behind a blank or a digit. Then `heading` gets its
  /// level and its text as a view into the reader's block (valid until the reader is used
  /// again) and the line is taken. Any other line, or a reader that is not open on a disk file,
  /// gives false and nothing is taken: `nextHeading` then deals with it. Never raises.
  bool nextCommonHeading(HeadingView& heading);
  /// The lines of the open disk file, for a loop that takes common headings in place through
  /// them (OutlineLines::pending and take) as `nextCommonHeading` does; nullptr where that gives
  /// false for every line (closed, the keyboard, another program's format). Valid until the
  /// reader is opened or closed again.
  OutlineLines* linesInPlace();
  /// For reading on at offsets (OutlineLines::fileAt): the open disk file and in `offset` where
  /// its next line begins; nullptr otherwise.
  InputFile* fileAt(uint64_t& offset);
  /// Goes on with the line that begins at `offset` of the file `fileAt` gave; a failure to go
  /// there is raised by the next read.
  void resumeAt(uint64_t offset);
  /// Releases the source; does nothing when not open.
  void close();

  /// True when the outline's first block (its first 64 KiB) holds a line feed and no carriage
  /// return: a text saved with LF line ends, not a .TLO as written on a PC.
  bool endsLinesWithLineFeedsOnly() const;

  /// True from a successful `open` until `close`.
  bool isOpen() const;
  /// What is open: its name and host identity (`open` false while closed).
  OpenOutline openedOutline() const;

 private:
  struct State;
  /// Reads the first record of `file` (or makes the source of `format` of it) and keeps it, with
  /// `state`, as the open source.
  void start(std::unique_ptr<State> state, std::unique_ptr<InputFile> file,
             const HeadingSourceMaker& format);
  FileSystem& files_;
  PrinterPorts& ports_;
  std::unique_ptr<State> state_;
};

}  // namespace morvel
