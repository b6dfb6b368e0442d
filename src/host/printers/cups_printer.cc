#include "host/printers/cups_printer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/cp437.h"
#include "host/printers/cups_connection.h"
#include "host/printers/cups_destination.h"
#include "host/printers/cups_library.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

constexpr int StoppedState = 5;  // IPP printer-state "stopped"

const CupsLibrary& cups() { return *CupsLibrary::shared(); }

// Why a request found nothing: a server that answered (an I/O error) or none (a time-out).
uint8_t statusOfFailedRequest(ipp_status_t error) {
  return noAnswer(error) ? PrinterStatus::TimeOut : PrinterStatus::IoError;
}

uint8_t statusOf(const CupsDestination& dest) {
  return pcStatusFromCupsState(dest.state(), dest.reasons());
}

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

struct CupsPrinter::Job {
  ~Job() {
    if (info != nullptr) cups().cupsFreeDestInfo(info);
  }
  std::unique_ptr<CupsConnection> http;    // carries the document
  std::unique_ptr<CupsConnection> status;  // asks for the printer's state while it is open
  std::unique_ptr<CupsDestination> dest;
  cups_dinfo_t* info = nullptr;
  int id = 0;
  bool documentOpen = false;
  std::string gathered;  // document bytes not yet handed to the server
};

CupsPrinter::CupsPrinter(std::string queue, bool unanswered)
    : queue_(std::move(queue)), unanswered_(unanswered) {}

CupsPrinter::~CupsPrinter() { endJob(); }

void CupsPrinter::nameJob(std::string_view title) {
  title_.clear();
  appendCp437AsUtf8(title, title_);
}

CupsDefault CupsPrinter::defaultDestination() {
  CupsConnection http;
  checkTermination();
  if (!http.ok()) return http.timedOut() ? CupsDefault::Unanswered : CupsDefault::None;
  TerminationShutdown cutOff(http.socket());
  CupsDestination dest(http.get(), "");
  checkTermination();
  if (dest.found()) return CupsDefault::Present;
  return noAnswer(dest.error()) ? CupsDefault::Unanswered : CupsDefault::None;
}

uint8_t CupsPrinter::startJob() {
  auto job = std::make_unique<Job>();
  job->http = std::make_unique<CupsConnection>();
  if (!job->http->ok()) return PrinterStatus::TimeOut;
  http_t* http = job->http->get();
  // Nothing is printed yet: a termination signal may cut every request off.
  TerminationShutdown cutOff(job->http->socket());
  job->dest = std::make_unique<CupsDestination>(http, queue_);
  if (!job->dest->found()) return statusOfFailedRequest(job->dest->error());
  uint8_t status = statusOf(*job->dest);
  if (status & PrinterStatus::Failure) return status;
  cups_dest_t* dest = job->dest->dest();
  job->info = cups().cupsCopyDestInfo(http, dest);
  if (job->info == nullptr) return statusOfFailedRequest(cups().cupsLastError());
  ipp_status_t created =
      cups().cupsCreateDestJob(http, dest, job->info, &job->id, title_.c_str(), 0, nullptr);
  if (created > IPP_STATUS_OK_CONFLICTING || job->id == 0) return statusOfFailedRequest(created);
  http_status_t started = cups().cupsStartDestDocument(
      http, dest, job->info, job->id, title_.c_str(), CUPS_FORMAT_TEXT, 0, nullptr, 1);
  if (started != HTTP_STATUS_CONTINUE) {
    // The job exists on the server: take it away again rather than leave it waiting.
    if (started != HTTP_STATUS_ERROR) cups().cupsCancelDestJob(http, dest, job->id);
    return started == HTTP_STATUS_ERROR ? PrinterStatus::TimeOut : PrinterStatus::IoError;
  }
  job->documentOpen = true;
  job_ = std::move(job);
  return status;
}

uint8_t CupsPrinter::writeGathered() {
  Job& job = *job_;
  if (!job.status) job.status = std::make_unique<CupsConnection>();
  if (!job.status->ok()) return PrinterStatus::TimeOut;
  std::optional<TerminationShutdown> cutOff(std::in_place, job.status->socket());
  CupsDestination now(job.status->get(), job.dest->dest()->name);
  cutOff.reset();  // the document's connection is never cut off: what it carries is printed
  if (!now.found()) return statusOfFailedRequest(now.error());
  uint8_t status = statusOf(now);
  if (status & PrinterStatus::Failure) return status;
  if (cups().cupsWriteRequestData(job.http->get(), job.gathered.data(), job.gathered.size()) !=
      HTTP_STATUS_CONTINUE) {
    return PrinterStatus::TimeOut;
  }
  job.gathered.clear();
  return status;
}

uint8_t CupsPrinter::send(std::string_view bytes, size_t& sent) {
  sent = 0;
  uint8_t status = PrinterStatus::Ready;
  if (bytes.empty()) return status;
  if (!job_) {
    if (unanswered_) {
      unanswered_ = false;
      return PrinterStatus::TimeOut;
    }
    status = startJob();
    // A wait that a termination signal cut short is the end of the run, not a printer fault.
    if (status & PrinterStatus::Failure) checkTermination();
    if (status & PrinterStatus::Failure) return status;
  }
  while (sent < bytes.size()) {
    if (job_->gathered.size() >= ChunkBytes) {
      status = writeGathered();
      if (status & PrinterStatus::Failure) checkTermination();
      if (status & PrinterStatus::Failure) return status;
    }
    size_t piece = std::min(bytes.size() - sent, ChunkBytes);
    appendDocumentText(bytes.substr(sent, piece), job_->gathered);
    sent += piece;
  }
  return status;
}

void CupsPrinter::endJob() {
  if (!job_) return;
  std::unique_ptr<Job> job = std::move(job_);
  if (!job->documentOpen) return;
  http_t* http = job->http->get();
  if (!job->gathered.empty()) {
    cups().cupsWriteRequestData(http, job->gathered.data(), job->gathered.size());
  }
  // What reached the server is printed; a failure here has nobody left to tell.
  cups().cupsFinishDestDocument(http, job->dest->dest(), job->info);
}

}  // namespace morvel
