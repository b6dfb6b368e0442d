#include "host/printers/cups_destination.h"

#include "host/printers/cups_library.h"

namespace morvel {

namespace {

const CupsLibrary& cups() { return *CupsLibrary::shared(); }

}  // namespace

bool noAnswer(ipp_status_t error) {
  return error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error == IPP_STATUS_ERROR_INTERNAL;
}

CupsDestination::CupsDestination(http_t* http, const std::string& queue) {
  if (!queue.empty()) {
    askPrinter(http, queue.c_str());
    return;
  }
  // LPDEST or PRINTER, else the server's default; the name lives in libcups's own buffer.
  const char* named = cups().cupsGetDefault2(http);
  if (named == nullptr) {
    error_ = cups().cupsLastError();
    if (error_ <= IPP_STATUS_OK_CONFLICTING) error_ = IPP_STATUS_ERROR_NOT_FOUND;
    return;
  }
  askPrinter(http, std::string(named).c_str());
}

CupsDestination::~CupsDestination() {
  if (dest_ != nullptr) cups().cupsFreeDests(1, dest_);
}

void CupsDestination::askPrinter(http_t* http, const char* name) {
  static const char* const Wanted[] = {"printer-name", "printer-state", "printer-state-reasons",
                                       "printer-uri-supported"};
  char uri[HTTP_MAX_URI];
  cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups().ippPort(), "/printers/%s", name);
  ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       sizeof Wanted / sizeof Wanted[0], nullptr, Wanted);
  ipp_t* response = cups().cupsDoRequest(http, request, "/");
  const ipp_status_t status = cups().cupsLastError();
  if (response == nullptr || status > IPP_STATUS_OK_CONFLICTING) {
    cups().ippDelete(response);
    error_ = status > IPP_STATUS_OK_CONFLICTING ? status : IPP_STATUS_ERROR_INTERNAL;
    return;
  }
  auto text = [&](const char* attribute, ipp_tag_t tag, int index) -> const char* {
    ipp_attribute_t* found = cups().ippFindAttribute(response, attribute, tag);
    return found != nullptr && index < cups().ippGetCount(found)
               ? cups().ippGetString(found, index, nullptr)
               : nullptr;
  };
  if (ipp_attribute_t* found = cups().ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
    state_ = cups().ippGetInteger(found, 0);
  }
  if (ipp_attribute_t* found =
          cups().ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
    for (int i = 0; i < cups().ippGetCount(found); ++i) {
      if (i > 0) reasons_ += ',';
      reasons_ += cups().ippGetString(found, i, nullptr);
    }
  }
  const char* printerName = text("printer-name", IPP_TAG_NAME, 0);
  const char* printerUri = text("printer-uri-supported", IPP_TAG_URI, 0);
  std::string canonical = printerName != nullptr ? printerName : name;
  // The destination calls find the printer by its URI; the copy is libcups's to free.
  cups_dest_t found{};
  found.name = canonical.data();
  found.num_options = cups().cupsAddOption(
      "printer-uri-supported", printerUri != nullptr ? printerUri : uri, 0, &found.options);
  cups_dest_t* copied = nullptr;
  if (cups().cupsCopyDest(&found, 0, &copied) == 1) {
    dest_ = copied;
  } else {
    cups().cupsFreeDests(0, copied);
    error_ = IPP_STATUS_ERROR_INTERNAL;
  }
  cups().cupsFreeOptions(found.num_options, found.options);
  cups().ippDelete(response);
}

}  // namespace morvel
