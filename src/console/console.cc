/*
 * Routes output, keys and tones between the program and the terminal, with the screen model
 * holding the cursor that the fit rule depends on. Text changes the model first and reaches the
 * terminal at a flush. Headings and chunks can instead go through the plain screen, if there is
 * one, and then the cursor is copied to it before the write and back to the model after it. A
 * pending break comes out of `pollKey` as a key, but the tone and answer paths turn it into a
 * thrown `BreakRequested`.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdlib>

#include "base/byte_search.h"
#include "base/error_condition.h"
#include "base/fit_rule.h"
#include "base/screen_rule.h"
#include "console/listing.h"
#include "output/screen_chunks.h"

namespace morvel {

namespace {

// While the screen is a print target, a poll refreshes the terminal at most this often.
constexpr int64_t FlushIntervalMicros = 20000;
// A wait for a sounding tone looks for a break this often.
constexpr int64_t BreakCheckMicros = 10000;

// The plain screen's chunks, the model's cursor kept with the plain screen's around each.
class ModelChunks final : public ChunkTarget {
 public:
  ModelChunks(ScreenModel& model, PlainScreen& plain, size_t blocks)
      : model_(model), plain_(plain), chunks_(plain, blocks) {}
  char* take() override { return chunks_.take(); }
  void giveBack(char* block) override { chunks_.giveBack(block); }
  size_t blockBytes() const override { return chunks_.blockBytes(); }
  std::unique_ptr<ChunkLayout> newLayout(const PrintSettings& settings) override {
    return chunks_.newLayout(settings);
  }
  void write(char* block, size_t size, int row, int column) override {
    // Other text may have moved the model's cursor since the last chunk, so the plain screen takes
    // it over before each write.
    plain_.moveTo(model_.row(), model_.column());
    chunks_.write(block, size, row, column);
    model_.moveTo(plain_.row(), plain_.columnsUsed() + 1);
  }
  [[noreturn]] void fail(const ErrorCondition& condition) override { chunks_.fail(condition); }

 private:
  ScreenModel& model_;
  PlainScreen& plain_;
  ScreenChunks chunks_;
};

}  // namespace

Console::Console(Terminal& terminal, FileSystem& files, Clock& clock)
    : terminal_(terminal), files_(files), clock_(clock), screen_(terminal) {
  // Without plain text `plain_` stays empty, which makes `showHeading` return false and
  // `chunkTarget` return null.
  if (TextSink* text = terminal_.plainText()) plain_.emplace(*text, screen_.width(), 1);
}

int64_t Console::tickMicros(int ticks) { return toneLengthMicros(ticks); }

void Console::flush() {
  screen_.flush(answers_.editing());
  // Every flush restarts the interval that `pollKey` measures, whoever asked for it.
  lastFlush_ = clock_.nowMicros();
}

// --- Showing ---

void Console::showChar(uint8_t byte) {
  // The beep may wait for an earlier tone and, on a pending break, throw; the rest of the text
  // being shown is then dropped.
  if (screen_.show(byte)) beep();
}

void Console::clearScreen() { screen_.clear(); }

void Console::placeCursor(int16_t row, int16_t column) {
  if (row < 1 || row > ScreenRows || column < 1 || column > screen_.width()) {
    throw ErrorCondition(cond::IllegalFunctionCall, "Console.placeCursor");
  }
  screen_.moveTo(row, column);
}

void Console::fitItem(size_t length) {
  if (needsLineEndFirst(length, screen_.columnsUsed(), screen_.width())) screen_.lineEnd();
}

void Console::showText(std::string_view text, bool withLineEnd) {
  fitItem(text.size());
  showBytes(text);
  if (withLineEnd) {
    screen_.lineEnd();
    flush();
  }
}

void Console::showNumber(int16_t value) {
  // The trailing blank counts for the fit: 3 becomes " 3 " and needs three columns.
  const std::string text = numberText(value) + " ";
  fitItem(text.size());
  showBytes(text);
}

std::string Console::numberText(int16_t value) {
  std::string text = value < 0 ? "-" : " ";
  // Worked out as an int, since the 32768 of -32768 has no 16-bit form.
  return text + std::to_string(std::abs(static_cast<int>(value)));
}

void Console::showBytes(std::string_view bytes) {
  // Bytes that are only drawn go to the screen a run at a time; the others act one by one.
  while (!bytes.empty()) {
    // For "ab", a beep and "cd", the first pass draws "ab", beeps and drops three bytes; the
    // second finds no acting byte, draws "cd" and returns.
    const size_t run = findActingByte(bytes.data(), bytes.size());
    screen_.showGlyphs(bytes.substr(0, run));
    if (run == bytes.size()) return;
    showChar(static_cast<uint8_t>(bytes[run]));
    bytes.remove_prefix(run + 1);
  }
}

bool Console::showHeading(int level, std::string_view text, std::string_view label,
                          const PrintSettings& settings) {
  // Row 25 scrolls before it is drawn on, which the plain screen does not know of.
  if (!plain_ || screen_.row() > TextAreaRows) return false;
  plain_->moveTo(screen_.row(), screen_.column());
  // On false the model's cursor has not moved, so the caller can still show the heading another
  // way from the same place.
  if (!plain_->showHeading(level, text, label, settings)) return false;
  screen_.moveTo(plain_->row(), plain_->columnsUsed() + 1);
  return true;
}

bool Console::takesChunks() const {
  return plain_ && screen_.column() == 1 && screen_.row() <= TextAreaRows;
}

std::unique_ptr<ChunkTarget> Console::chunkTarget(size_t blocks) {
  if (!takesChunks()) return nullptr;
  plain_->moveTo(screen_.row(), screen_.column());
  // The target keeps references to the model and the plain screen, so it must not outlive the
  // console.
  return std::make_unique<ModelChunks>(screen_, *plain_, blocks);
}

void Console::finish() {
  silence();
  answers_.stopEditing();
  terminal_.finish(rows());
}

void Console::listFiles() {
  const std::vector<std::string> names = files_.listFiles(0);
  if (names.empty()) throw ErrorCondition(cond::FileNotFound, "Console.listFiles");
  showListing(screen_, names);
}

// --- Keys, tones and the break ---

std::optional<Key> Console::pollKey() {
  if (!screen_.changed() && terminal_.quiet()) return std::nullopt;
  if (terminal_.takeBreak()) {
    silence();
    // Given as Ctrl-C instead of thrown, so the caller decides when to stop.
    return Key::character(3);
  }
  // Only a screen that is a print target changes between polls; refresh it now and then.
  if (screen_.changed() && clock_.nowMicros() - lastFlush_ >= FlushIntervalMicros) flush();
  return terminal_.pollKey();
}

void Console::waitForTone() {
  for (;;) {
    // Looked at before the tone's end, so a pending break is shown even when no tone is sounding.
    if (terminal_.takeBreak()) showBreak();
    const int64_t now = clock_.nowMicros();
    if (now >= tones_.endsAt()) return;
    if (screen_.changed()) flush();
    // Sleeps in short steps to notice a break: a tone with 25 ms left takes sleeps of 10, 10 and 5
    // ms.
    clock_.sleepUntil(std::min(tones_.endsAt(), now + BreakCheckMicros));
  }
}

void Console::beep() {
  waitForTone();
  tones_.beep();
}

void Console::errorTone() {
  if (terminal_.takeBreak()) showBreak();
  tones_.errorTone();
}

void Console::silence() { tones_.silence(); }

void Console::showBreak() {
  // Must come before the flush, which would otherwise still show the cursor of the abandoned
  // answer.
  answers_.stopEditing();
  silence();
  screen_.lineEnd();
  screen_.showGlyphs("*Break*");
  // The throw leaves no later chance here to make "*Break*" visible.
  flush();
  throw BreakRequested{};
}

// --- Answers ---

std::string Console::askAnswer() { return answers_.read(); }

std::string Console::ask(const Question& question) {
  // Each piece is fitted by itself, so a line end can fall between the pieces of a question.
  showText(question.before);
  showText(question.value);
  if (!question.after.empty()) showText(question.after);
  return askAnswer();
}

}  // namespace morvel
