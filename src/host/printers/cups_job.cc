#include "host/printers/cups_job.h"

#include "host/printers/cups_library.h"
#include "host/printers/cups_printer.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

const CupsLibrary& cups() { return *CupsLibrary::shared(); }

// How long the cancellation of a failed job may take to go out (it waits for no answer): a
// server that has stopped still takes the connection and the request into its backlog. Once a
// termination signal has arrived, what is left of the ending's grace.
constexpr std::chrono::milliseconds CancelBudget{1000};

uint8_t statusOf(const CupsDestination& dest) {
  return pcStatusFromCupsState(dest.state(), dest.reasons());
}

}  // namespace

uint8_t statusOfFailed(CupsReply reply) {
  return reply == CupsReply::Silent ? PrinterStatus::TimeOut : PrinterStatus::IoError;
}

CupsJob::CupsJob(CupsWait& wait, const std::string& queue, const std::string& title) : wait_(wait) {
  wait_.begin();
  document_ = std::make_unique<CupsConnection>(wait_);
  if (!document_->ok()) return;
  dest_ = std::make_unique<CupsDestination>(*document_, queue);
  if (dest_->reply() != CupsReply::Answered) {
    status_ = statusOfFailed(dest_->reply());
    return;
  }
  const uint8_t state = statusOf(*dest_);
  if (state & PrinterStatus::Failure) {
    status_ = state;
    return;
  }
  const char* uri = dest_->uri().c_str();
  const char* resource = dest_->resource().c_str();
  IppMessage create(newCupsRequest(IPP_OP_CREATE_JOB, uri));
  cups().ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                      title.c_str());
  CupsAnswer created = document_->exchange(create.get(), resource);
  ipp_attribute_t* id =
      created.response == nullptr
          ? nullptr
          : cups().ippFindAttribute(created.response.get(), "job-id", IPP_TAG_INTEGER);
  if (created.reply != CupsReply::Answered || id == nullptr) {
    status_ = created.reply == CupsReply::Answered ? PrinterStatus::IoError
                                                   : statusOfFailed(created.reply);
    return;
  }
  id_ = cups().ippGetInteger(id, 0);
  IppMessage send(newCupsRequest(IPP_OP_SEND_DOCUMENT, uri));
  cups().ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id_);
  cups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                      title.c_str());
  cups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                      "text/plain");
  cups().ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
  if (!document_->open(send.get(), resource)) {
    status_ = fail(PrinterStatus::TimeOut);
    return;
  }
  open_ = true;
  status_ = state;
}

CupsJob::~CupsJob() {
  // A job left without its end (an exception on the way) is not left half-sent on the server.
  if (open_) fail(PrinterStatus::IoError);
}

uint8_t CupsJob::write(std::string_view text) {
  wait_.begin();
  if (!statusConnection_) statusConnection_ = std::make_unique<CupsConnection>(wait_);
  if (!statusConnection_->ok()) return fail(PrinterStatus::TimeOut);
  CupsDestination now(*statusConnection_, dest_->name());
  if (now.reply() != CupsReply::Answered) return fail(statusOfFailed(now.reply()));
  const uint8_t state = statusOf(now);
  if (state & PrinterStatus::Failure) return fail(state);
  if (!document_->write(text)) return fail(PrinterStatus::TimeOut);
  return status_ = state;
}

void CupsJob::finish(std::string_view text) {
  if (!open_) return;
  wait_.begin();
  if (!document_->write(text) || !document_->end()) {
    fail(PrinterStatus::TimeOut);
    return;
  }
  open_ = false;
  // A server that took the whole document but did not confirm it within the wait prints it
  // all the same; one that refused it is told to drop the job.
  if (document_->answer().reply == CupsReply::Refused) fail(PrinterStatus::IoError);
}

uint8_t CupsJob::fail(uint8_t status) {
  status_ = status;
  open_ = false;
  if (document_) document_->abandon();
  if (id_ == 0) return status;
  IppMessage cancel(newCupsRequest(IPP_OP_CANCEL_JOB, dest_->uri().c_str()));
  cups().ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id_);
  const auto budget = pendingTermination() != 0 ? wait_.graceLeft() : CancelBudget;
  if (budget.count() > 0) document_->postAside(cancel.get(), "/jobs/", budget);
  id_ = 0;
  return status;
}

}  // namespace morvel
