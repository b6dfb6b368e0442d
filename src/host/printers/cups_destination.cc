/*
 * Looks up one CUPS destination with a single IPP request and keeps what a job needs of the reply.
 * The constructor settles which queue is meant, asks the server over the caller's connection and
 * hands an answered reply to take(), which copies the attributes into the members. take() may
 * still turn that answer into a refusal, so callers must check reply() before they use the name,
 * URI or resource.
 */
#include "host/printers/cups_destination.h"

#include <cstdlib>
#include <cstring>

#include "host/printers/cups_library.h"

namespace morvel {

namespace {

// Callable only once libcups has loaded, since shared() is nullptr otherwise.
const CupsLibrary& cups() { return *CupsLibrary::shared(); }

// The queue the user has chosen for the default, as libcups reads it.
std::string userDefault() {
  const char* named = std::getenv("LPDEST");
  if (named == nullptr) {
    named = std::getenv("PRINTER");
    // Only PRINTER is filtered: LPDEST=lp names a queue lp, while PRINTER=lp counts as unset.
    if (named != nullptr && std::strcmp(named, "lp") == 0) named = nullptr;
  }
  return named != nullptr ? named : "";
}

}  // namespace

// The caller owns the request. The URI goes in ahead of the user name because IPP wants the
// operation's target right after the character set and language.
ipp_t* newCupsRequest(ipp_op_t operation, const char* printerUri) {
  ipp_t* request = cups().ippNewRequest(operation);
  if (printerUri != nullptr) {
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        printerUri);
  }
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  return request;
}

CupsDestination::CupsDestination(CupsConnection& http, const std::string& queue) {
  static const char* const Wanted[] = {"printer-name", "printer-state", "printer-state-reasons",
                                       "printer-uri-supported"};
  const std::string asked = queue.empty() ? userDefault() : queue;
  IppMessage request;
  char uri[HTTP_MAX_URI];
  if (asked.empty()) {
    request.reset(newCupsRequest(IPP_OP_CUPS_GET_DEFAULT, nullptr));
  } else {
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                            cups().ippPort(), "/printers/%s", asked.c_str());
    request.reset(newCupsRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri));
  }
  cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       sizeof Wanted / sizeof Wanted[0], nullptr, Wanted);
  // Posted to "/" since the printer's own resource is known only from this reply.
  CupsAnswer answer = http.exchange(request.get(), "/");
  reply_ = answer.reply;
  status_ = answer.status;
  if (reply_ == CupsReply::Answered) take(answer.response.get(), asked);
}

void CupsDestination::take(ipp_t* message, const std::string& asked) {
  auto text = [&](const char* attribute, ipp_tag_t tag) -> const char* {
    ipp_attribute_t* found = cups().ippFindAttribute(message, attribute, tag);
    return found != nullptr && cups().ippGetCount(found) > 0
               ? cups().ippGetString(found, 0, nullptr)
               : nullptr;
  };
  if (ipp_attribute_t* found = cups().ippFindAttribute(message, "printer-state", IPP_TAG_ENUM)) {
    state_ = cups().ippGetInteger(found, 0);
  }
  if (ipp_attribute_t* found =
          cups().ippFindAttribute(message, "printer-state-reasons", IPP_TAG_KEYWORD)) {
    // Two reasons become "media-empty-error,offline-report", the form that pcStatusFromCupsState
    // splits at the commas.
    for (int i = 0; i < cups().ippGetCount(found); ++i) {
      if (i > 0) reasons_ += ',';
      reasons_ += cups().ippGetString(found, i, nullptr);
    }
  }
  const char* name = text("printer-name", IPP_TAG_NAME);
  const char* uri = text("printer-uri-supported", IPP_TAG_URI);
  // When the server's default was asked for, asked is empty, so a reply without printer-name fails
  // the next check.
  name_ = name != nullptr ? name : asked;
  if (name_.empty() || uri == nullptr) {
    // An answer that names no printer is not the answer asked for.
    reply_ = CupsReply::Refused;
    return;
  }
  uri_ = uri;
  char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
  int port = 0;
  // libcups numbers its URI errors below OK and mere warnings above it, so a URI with a warning
  // still yields its resource.
  if (cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user,
                             host, sizeof host, &port, resource,
                             sizeof resource) >= HTTP_URI_STATUS_OK) {
    resource_ = resource;
  } else {
    resource_ = "/printers/" + name_;
  }
}

}  // namespace morvel
