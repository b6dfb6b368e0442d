#include "host/printers/cups_printer.h"

#include <algorithm>

#include "base/cp437.h"
#include "host/printers/cups_connection.h"
#include "host/printers/cups_destination.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

constexpr int StoppedState = 5;  // IPP printer-state "stopped"

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The document's text: code page 437 as UTF-8, and every control code that could act on the
// text filter or the printer (a vertical tab, a backspace, Esc ...) as the glyph the screen
// draws for it. Line ends, form feeds and tabs keep their meaning.
void appendDocumentText(std::string_view bytes, std::string& out) {
  size_t plain = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    const bool control = (byte >= 1 && byte < 32) || byte == 127;
    if (!control || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') continue;
    appendCp437AsUtf8(bytes.substr(plain, i - plain), out);
    out += cp437Glyph(byte);
    plain = i + 1;
  }
  appendCp437AsUtf8(bytes.substr(plain), out);
}

}  // namespace

uint8_t pcStatusFromCupsState(int printerState, std::string_view stateReasons) {
  bool paperOut = false;
  bool failed = printerState == StoppedState;
  while (!stateReasons.empty()) {
    size_t comma = stateReasons.find(',');
    std::string_view reason = stateReasons.substr(0, comma);
    stateReasons = comma == std::string_view::npos ? "" : stateReasons.substr(comma + 1);
    // A warning or a report is no failure, except that the printer is offline.
    bool mild = endsWith(reason, "-warning") || endsWith(reason, "-report");
    if (reason.starts_with("media-empty") && !mild) paperOut = true;
    if (reason.starts_with("offline") || endsWith(reason, "-error")) failed = true;
  }
  if (paperOut) return PrinterStatus::Ready | PrinterStatus::PaperOut | PrinterStatus::IoError;
  if (failed) return PrinterStatus::Ready | PrinterStatus::IoError;
  return PrinterStatus::Ready;
}

CupsPrinter::CupsPrinter(std::string queue, uint8_t firstStatus)
    : queue_(std::move(queue)), firstStatus_(firstStatus) {}

CupsPrinter::~CupsPrinter() { endJob(); }

void CupsPrinter::nameJob(std::string_view title) {
  title_.clear();
  appendCp437AsUtf8(title, title_);
}

CupsDefault CupsPrinter::defaultDestination() {
  CupsWait wait;
  CupsConnection http(wait);
  checkTermination();
  if (!http.ok()) return http.timedOut() ? CupsDefault::Unanswered : CupsDefault::None;
  CupsDestination dest(http, "");
  checkTermination();
  switch (dest.reply()) {
    case CupsReply::Answered:
      return CupsDefault::Present;
    case CupsReply::Silent:
      return CupsDefault::Unanswered;
    case CupsReply::Refused:
      break;
  }
  return dest.status() == IPP_STATUS_ERROR_NOT_FOUND ? CupsDefault::None : CupsDefault::Refused;
}

uint8_t CupsPrinter::send(std::string_view bytes, size_t& sent) {
  sent = 0;
  uint8_t status = PrinterStatus::Ready;
  if (bytes.empty()) return status;
  if (!job_) {
    if (firstStatus_ != 0) {
      status = firstStatus_;
      firstStatus_ = 0;
      return status;
    }
    job_ = std::make_unique<CupsJob>(wait_, queue_, title_);
    status = job_->status();
    if (status & PrinterStatus::Failure) {
      job_.reset();
      // A wait that a termination signal cut short is the end of the run, not a printer fault.
      checkTermination();
      return status;
    }
  }
  while (sent < bytes.size()) {
    if (gathered_.size() >= ChunkBytes) {
      status = job_->write(gathered_);
      gathered_.clear();
      if (status & PrinterStatus::Failure) {
        job_.reset();
        checkTermination();
        return status;
      }
    }
    size_t piece = std::min(bytes.size() - sent, ChunkBytes);
    appendDocumentText(bytes.substr(sent, piece), gathered_);
    sent += piece;
  }
  return status;
}

void CupsPrinter::endJob() {
  if (!job_) return;
  std::unique_ptr<CupsJob> job = std::move(job_);
  std::string rest = std::move(gathered_);
  gathered_.clear();
  // What reached the server is printed; a failure here has nobody left to tell.
  job->finish(rest);
}

}  // namespace morvel
