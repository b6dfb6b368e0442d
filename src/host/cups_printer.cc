#include "host/cups_printer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"
#include "host/cups_library.h"

namespace morvel {

namespace {

constexpr int ConnectMillis = 3000;
// A server that stops answering for this long in the middle of a request is gone.
constexpr double RequestSeconds = 30.0;
// The default destination is looked up at every start: a silent server may not hold it up long.
constexpr double LookupSeconds = 2.0;
constexpr int StoppedState = 5;  // IPP printer-state "stopped"

int giveUp(http_t*, void*) { return 0; }

// Connections and destinations exist only once libcups has been loaded.
const CupsLibrary& cups() { return *CupsLibrary::shared(); }

struct HttpCloser {
  void operator()(http_t* http) const { cups().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFreer>;

// The server CUPS_SERVER (or the client configuration) names; nothing when it does not answer,
// or when libcups cannot be loaded, which is no different for the program.
Connection connectToServer(double requestSeconds) {
  const CupsLibrary* library = CupsLibrary::shared();
  if (library == nullptr) return nullptr;
  Connection http(library->httpConnect2(library->cupsServer(), library->ippPort(), nullptr,
                                        AF_UNSPEC, library->cupsEncryption(), 1, ConnectMillis,
                                        nullptr));
  if (http) library->httpSetTimeout(http.get(), requestSeconds, giveUp, nullptr);
  return http;
}

// The destination `queue` (empty: the default one) with its state attributes.
Destination lookUp(http_t* http, const std::string& queue) {
  return Destination(
      cups().cupsGetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

uint8_t statusOf(const cups_dest_t& dest) {
  const char* state = cups().cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* reasons =
      cups().cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
  return pcStatusFromCupsState(state ? std::atoi(state) : 0, reasons ? reasons : "");
}

// Why a request found nothing: a server that answered (an I/O error) or none (a time-out).
uint8_t statusOfFailedRequest() {
  ipp_status_t error = cups().cupsLastError();
  bool unreachable =
      error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error == IPP_STATUS_ERROR_INTERNAL;
  return unreachable ? PrinterStatus::TimeOut : PrinterStatus::IoError;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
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
  Connection http;    // carries the document
  Connection status;  // asks for the printer's state while the document is open
  std::string queue;
  int id = 0;
  bool documentOpen = false;
  std::string gathered;  // document bytes not yet handed to the server
};

CupsPrinter::CupsPrinter(std::string queue) : queue_(std::move(queue)) {}

CupsPrinter::~CupsPrinter() { endJob(); }

void CupsPrinter::nameJob(std::string_view title) {
  title_.clear();
  appendCp437AsUtf8(title, title_);
}

bool CupsPrinter::hasDefaultDestination() {
  Connection http = connectToServer(LookupSeconds);
  return http && lookUp(http.get(), "") != nullptr;
}

uint8_t CupsPrinter::startJob() {
  auto job = std::make_unique<Job>();
  job->http = connectToServer(RequestSeconds);
  if (!job->http) return PrinterStatus::TimeOut;
  Destination dest = lookUp(job->http.get(), queue_);
  if (!dest) return statusOfFailedRequest();
  uint8_t status = statusOf(*dest);
  if (status & PrinterStatus::Failure) return status;
  job->queue = dest->name;
  job->id = cups().cupsCreateJob(job->http.get(), job->queue.c_str(), title_.c_str(), 0, nullptr);
  if (job->id == 0) return statusOfFailedRequest();
  http_status_t started = cups().cupsStartDocument(job->http.get(), job->queue.c_str(), job->id,
                                                   title_.c_str(), CUPS_FORMAT_TEXT, 1);
  if (started != HTTP_STATUS_CONTINUE) {
    // The job exists on the server: take it away again rather than leave it waiting.
    cups().cupsCancelJob2(job->http.get(), job->queue.c_str(), job->id, 0);
    return started == HTTP_STATUS_ERROR ? PrinterStatus::TimeOut : PrinterStatus::IoError;
  }
  job->documentOpen = true;
  job_ = std::move(job);
  return status;
}

uint8_t CupsPrinter::writeGathered() {
  Job& job = *job_;
  if (!job.status) job.status = connectToServer(RequestSeconds);
  if (!job.status) return PrinterStatus::TimeOut;
  Destination dest = lookUp(job.status.get(), job.queue);
  if (!dest) return statusOfFailedRequest();
  uint8_t status = statusOf(*dest);
  if (status & PrinterStatus::Failure) return status;
  if (cups().cupsWriteRequestData(job.http.get(), job.gathered.data(), job.gathered.size()) !=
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
    status = startJob();
    if (status & PrinterStatus::Failure) return status;
  }
  while (sent < bytes.size()) {
    if (job_->gathered.size() >= ChunkBytes) {
      status = writeGathered();
      if (status & PrinterStatus::Failure) return status;
    }
    size_t piece = std::min(bytes.size() - sent, ChunkBytes);
    appendCp437AsUtf8(bytes.substr(sent, piece), job_->gathered);
    sent += piece;
  }
  return status;
}

void CupsPrinter::endJob() {
  if (!job_) return;
  std::unique_ptr<Job> job = std::move(job_);
  if (!job->documentOpen) return;
  if (!job->gathered.empty()) {
    cups().cupsWriteRequestData(job->http.get(), job->gathered.data(), job->gathered.size());
  }
  // What reached the server is printed; a failure here has nobody left to tell.
  cups().cupsFinishDocument(job->http.get(), job->queue.c_str());
}

}  // namespace morvel
