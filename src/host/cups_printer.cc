#include "host/cups_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/cp437.h"
#include "host/cups_library.h"
#include "host/signals.h"

namespace morvel {

namespace {

constexpr int ConnectMillis = 3000;
// A server that stops answering for this long in the middle of a request is gone.
constexpr double RequestSeconds = 30.0;
// The default destination is looked up at every start: a silent server may not hold it up long.
constexpr double LookupSeconds = 2.0;
constexpr int StoppedState = 5;  // IPP printer-state "stopped"

// libcups asks again after every slice of a wait for the server, so that a termination
// signal ends the wait at once rather than after the request's whole limit.
constexpr double WaitSliceSeconds = 0.05;

using SteadyClock = std::chrono::steady_clock;

// One connection's limit on a wait for the server. Calls of the time-out callback that follow
// each other a slice apart are one wait; a longer gap means the server answered in between.
struct WaitLimit {
  std::chrono::duration<double> limit;
  SteadyClock::time_point waitStart{};
  SteadyClock::time_point lastAsked{};
};

// Once the run is ending, a server that answers at all still gets this long, so that a job
// being finished is not lost to a slow answer.
constexpr std::chrono::duration<double> EndingLimit(0.1);

int keepWaiting(http_t*, void* data) {
  WaitLimit& wait = *static_cast<WaitLimit*>(data);
  const auto now = SteadyClock::now();
  const auto slice = std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double>(WaitSliceSeconds));
  if (now - wait.lastAsked > 4 * slice) wait.waitStart = now - slice;
  wait.lastAsked = now;
  const std::chrono::duration<double> limit =
      pendingTermination() != 0 ? std::min(wait.limit, EndingLimit) : wait.limit;
  return now - wait.waitStart < limit ? 1 : 0;
}

// Connections and destinations exist only once libcups has been loaded.
const CupsLibrary& cups() { return *CupsLibrary::shared(); }

struct HttpCloser {
  void operator()(http_t* http) const { cups().httpClose(http); }
};

// A connection to the server with the limit its waits keep to.
class Connection {
 public:
  Connection() = default;
  Connection(http_t* http, double limitSeconds)
      : http_(http), wait_(std::make_unique<WaitLimit>(WaitLimit{
                         std::chrono::duration<double>(limitSeconds)})) {
    if (http_) cups().httpSetTimeout(http_.get(), WaitSliceSeconds, keepWaiting, wait_.get());
  }

  http_t* get() const { return http_.get(); }
  explicit operator bool() const { return http_ != nullptr; }

 private:
  std::unique_ptr<http_t, HttpCloser> http_;
  std::unique_ptr<WaitLimit> wait_;  // the callback's data, as long as the connection lives
};

struct DestFreer {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFreer>;

// The server CUPS_SERVER (or the client configuration) names; nothing when it does not answer,
// or when libcups cannot be loaded, which is no different for the program.
Connection connectToServer(double requestSeconds) {
  const CupsLibrary* library = CupsLibrary::shared();
  if (library == nullptr) return {};
  return Connection(library->httpConnect2(library->cupsServer(), library->ippPort(), nullptr,
                                          AF_UNSPEC, library->cupsEncryption(), 1, ConnectMillis,
                                          nullptr),
                    requestSeconds);
}

// One lookup of a destination, shared by the caller and the thread that makes it.
struct Lookup {
  Lookup() {
    if (::pipe2(done, O_CLOEXEC) != 0) done[0] = done[1] = -1;
  }
  ~Lookup() {
    for (int fd : done) {
      if (fd >= 0) ::close(fd);
    }
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  Connection http;
  std::string queue;
  Destination dest;
  ipp_status_t error = IPP_STATUS_OK;  // libcups keeps its last error per thread
  int done[2];                         // the thread writes a byte when it has finished
};

// The destination `queue` (empty: the default one) with its state attributes, and the error
// of a lookup that found none. libcups may ask the server on a connection of its own (for the
// default destination), whose waits no callback of ours can cut short, so the lookup runs on a
// thread of its own: a termination signal ends the wait for it at once, the lookup and its
// connection are left behind to the end of the run, and TerminationSignal is thrown.
Destination lookUp(Connection& http, const std::string& queue, ipp_status_t& error) {
  auto lookup = std::make_shared<Lookup>();
  if (lookup->done[0] < 0) {
    error = IPP_STATUS_ERROR_INTERNAL;
    return nullptr;
  }
  lookup->http = std::move(http);
  lookup->queue = queue;
  // The thread takes no signal: they all go to the program's own thread.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::thread worker([lookup] {
    const char* name = lookup->queue.empty() ? nullptr : lookup->queue.c_str();
    lookup->dest = Destination(cups().cupsGetNamedDest(lookup->http.get(), name, nullptr));
    if (!lookup->dest) lookup->error = cups().cupsLastError();
    const char byte = 1;
    while (::write(lookup->done[1], &byte, 1) < 0 && errno == EINTR) {
    }
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  try {
    while (waitForDescriptor(lookup->done[0], POLLIN, -1, WakeOn::Termination) !=
           WaitResult::Ready) {
    }
  } catch (const TerminationSignal&) {
    worker.detach();
    throw;
  }
  worker.join();
  http = std::move(lookup->http);
  error = lookup->error;
  return std::move(lookup->dest);
}

uint8_t statusOf(const cups_dest_t& dest) {
  const char* state = cups().cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* reasons =
      cups().cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
  return pcStatusFromCupsState(state ? std::atoi(state) : 0, reasons ? reasons : "");
}

// Why a request found nothing: a server that answered (an I/O error) or none (a time-out).
uint8_t statusOfFailedRequest(ipp_status_t error) {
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
  ipp_status_t error = IPP_STATUS_OK;
  return http && lookUp(http, "", error) != nullptr;
}

uint8_t CupsPrinter::startJob() {
  auto job = std::make_unique<Job>();
  job->http = connectToServer(RequestSeconds);
  if (!job->http) return PrinterStatus::TimeOut;
  ipp_status_t error = IPP_STATUS_OK;
  Destination dest = lookUp(job->http, queue_, error);
  if (!dest) return statusOfFailedRequest(error);
  uint8_t status = statusOf(*dest);
  if (status & PrinterStatus::Failure) return status;
  job->queue = dest->name;
  job->id = cups().cupsCreateJob(job->http.get(), job->queue.c_str(), title_.c_str(), 0, nullptr);
  if (job->id == 0) return statusOfFailedRequest(cups().cupsLastError());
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
  ipp_status_t error = IPP_STATUS_OK;
  Destination dest = lookUp(job.status, job.queue, error);
  if (!dest) return statusOfFailedRequest(error);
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
