/*
 * Opens an outline by name, host path or stream and hands out its lines and headings. Each way of
 * opening first closes what was open, builds a fresh State and, for a file, ends in `start`, which
 * keeps the State only once everything in it has succeeded. Reading then goes either to
 * `OutlineLines`, which cuts the bytes into lines, or to the `HeadingSource` of another format.
 * `nextHeading` and the in-place calls advance the same position in `OutlineLines`, so a caller
 * can try the fast path and fall back for one line without losing its place.
 */
#include "outline/outline_reader.h"

#include <cstdint>
#include <optional>

#include "base/error_condition.h"
#include "outline/heading_line.h"
#include "outline/outline_lines.h"

namespace morvel {

namespace {

constexpr const char* OpenOperation = "OutlineReader.open";
constexpr const char* AtEndOperation = "OutlineReader.atEnd";
constexpr const char* ReadLineOperation = "OutlineReader.readLine";
constexpr const char* NextHeadingOperation = "OutlineReader.nextHeading";

}  // namespace

// At most one of `lines` and `source` is set. The keyboard has neither, which is how the reading
// calls tell that it is open but cannot be read here.
struct OutlineReader::State {
  std::string name;
  FileSpec denoted;
  FileIdentity identity;
  std::optional<OutlineLines> lines;      // none for the keyboard and another format
  std::unique_ptr<HeadingSource> source;  // another program's format
  bool lineFeedsOnly = false;             // the first block: LF line ends, no CR
};

OutlineReader::OutlineReader(FileSystem& files, PrinterPorts& ports)
    : files_(files), ports_(ports) {}

OutlineReader::~OutlineReader() = default;

// The old outline is gone before the new name is parsed, so a bad name also leaves the reader
// closed.
void OutlineReader::open(std::string_view name, const HeadingSourceMaker& format) {
  close();
  auto state = std::make_unique<State>();
  state->name = name;
  state->denoted = parseFileName(name, OpenOperation);
  switch (state->denoted.device) {
    case Device::Keyboard:
      state_ = std::move(state);
      return;
    case Device::Lpt1:
    case Device::Lpt2:
    case Device::Lpt3: {
      // A port that exists still cannot be read from, so it only changes the condition raised.
      if (ports_.port(printerPortOf(state->denoted.device)) == nullptr) {
        throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
      }
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    }
    case Device::Screen:
      throw ErrorCondition(cond::BadFileMode, OpenOperation);
    case Device::Cassette:
    case Device::Com1:
    case Device::Com2:
      throw ErrorCondition(cond::DeviceUnavailable, OpenOperation);
    case Device::None:
      break;
  }

  std::string hostName = hostFileName(state->denoted, OpenOperation);
  std::unique_ptr<InputFile> file;
  try {
    file = files_.openRead(state->denoted.drive, hostName);
  } catch (const ErrorCondition& failure) {
    // The host's code is kept, but the operation becomes the one the caller asked for.
    throw ErrorCondition(failure.code(), OpenOperation);
  }
  start(std::move(state), std::move(file), format);
}

void OutlineReader::openPath(std::string_view path, std::string_view name,
                             const HeadingSourceMaker& format) {
  close();
  auto state = std::make_unique<State>();
  state->name = name;
  // A host path is no drive's 8 + 3 name: only its identity can make it the target.
  state->denoted.device = Device::Keyboard;
  std::unique_ptr<InputFile> file;
  try {
    file = files_.openPath(path);
  } catch (const ErrorCondition& failure) {
    throw ErrorCondition(failure.code(), OpenOperation);
  }
  start(std::move(state), std::move(file), format);
}

void OutlineReader::openStream(std::unique_ptr<InputFile> stream, std::string_view name,
                               const HeadingSourceMaker& format) {
  close();
  auto state = std::make_unique<State>();
  state->name = name;
  // A stream has no drive and name of its own: no target's name can be its.
  state->denoted.device = Device::Keyboard;
  start(std::move(state), std::move(stream), format);
}

void OutlineReader::start(std::unique_ptr<State> state, std::unique_ptr<InputFile> file,
                          const HeadingSourceMaker& format) {
  // Taken first, because both branches below move `file` away.
  state->identity = file->identity();
  if (format) {
    // If making the source raises, `state_` is still empty and the reader stays closed.
    state->source = format(std::move(file));
    state_ = std::move(state);
    return;
  }
  state->lines.emplace(std::move(file));
  // The first record now, so that a failing disk fails the open.
  state->lines->haveByte(OpenOperation);
  // `haveByte` has taken nothing, so this views the whole first block; it is empty for an empty
  // file, which leaves the flag false.
  const std::string_view first = state->lines->firstBytes();
  state->lineFeedsOnly =
      first.find('\n') != std::string_view::npos && first.find('\r') == std::string_view::npos;
  state_ = std::move(state);
}

bool OutlineReader::atEnd() {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, AtEndOperation);
  if (!state_->lines) throw ErrorCondition(cond::IllegalFunctionCall, AtEndOperation);
  return state_->lines->atEnd(AtEndOperation);
}

std::string OutlineReader::readLine() {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, ReadLineOperation);
  if (!state_->lines) throw ErrorCondition(cond::IllegalFunctionCall, ReadLineOperation);
  OutlineLines& lines = *state_->lines;
  // Checked first because `OutlineLines::readLine` gives an empty line at the end, which would
  // look like a blank line of the outline.
  if (lines.atEnd(ReadLineOperation)) throw ErrorCondition(cond::InputPastEnd, ReadLineOperation);
  lines.readLine(ReadLineOperation);
  return lines.line();
}

bool OutlineReader::nextHeading(HeadingRecord& heading) {
  if (!state_) throw ErrorCondition(cond::BadFileNumber, NextHeadingOperation);
  // Another format finds its own end and raises its own conditions; the steps below are for lines
  // only.
  if (state_->source) return state_->source->nextHeading(heading);
  if (!state_->lines) throw ErrorCondition(cond::IllegalFunctionCall, NextHeadingOperation);
  if (state_->lines->atEnd(NextHeadingOperation)) return false;
  state_->lines->readLine(NextHeadingOperation);
  return readHeadingLine(state_->lines->line(), heading, NextHeadingOperation);
}

bool OutlineReader::nextCommonHeading(HeadingView& heading) {
  // Only bytes already held are looked at, so a heading cut by the end of a block gives false and
  // `nextHeading` reads across the boundary.
  return state_ && state_->lines && state_->lines->commonHeading(heading);
}

OutlineLines* OutlineReader::linesInPlace() {
  return state_ && state_->lines ? &*state_->lines : nullptr;
}

InputFile* OutlineReader::fileAt(uint64_t& offset) {
  // The file stays owned by `lines`. With a block that begins at 65536 and 100 bytes of it taken,
  // `offset` becomes 65636; where nullptr is returned, `offset` is left as it was.
  return state_ && state_->lines ? state_->lines->fileAt(offset) : nullptr;
}

void OutlineReader::resumeAt(uint64_t offset) {
  if (state_ && state_->lines) state_->lines->resumeAt(offset);
}

// Destroys the lines and the file with them, so pointers from `linesInPlace` and `fileAt` end
// here.
void OutlineReader::close() { state_.reset(); }

bool OutlineReader::endsLinesWithLineFeedsOnly() const {
  return state_ != nullptr && state_->lineFeedsOnly;
}

bool OutlineReader::isOpen() const { return state_ != nullptr; }

OpenOutline OutlineReader::openedOutline() const {
  if (!state_) return OpenOutline{};
  return OpenOutline{true, state_->denoted, state_->identity, state_->name};
}

}  // namespace morvel
