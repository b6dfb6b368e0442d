#include "host/printers/cups_connection.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "host/printers/cups_library.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

const CupsLibrary& cups() { return *CupsLibrary::shared(); }

constexpr double SliceSeconds = std::chrono::duration<double>(CupsWait::Slice).count();

// MORVEL never asks for a password: libcups's own callback would prompt on the terminal.
const char* refusePassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// The password callback lives in libcups's per-thread state: set on the thread that connects.
// `address`: where to connect, or null for the server's name looked up.
http_t* connectToServer(http_addrlist_t* address, int millis, int* cancel) {
  cups().cupsSetPasswordCB2(refusePassword, nullptr);
  return cups().httpConnect2(cups().cupsServer(), cups().ippPort(), address, AF_UNSPEC,
                             cups().cupsEncryption(), 1, millis, cancel);
}

// Writes the request's header and its IPP message, the body sent in chunks.
bool sendRequest(http_t* http, ipp_t* request, const char* resource) {
  cups().httpClearFields(http);
  cups().httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  cups().httpSetLength(http, 0);
  if (cups().httpPost(http, resource) != 0) return false;
  for (;;) {
    const ipp_state_t state = cups().ippWrite(http, request);
    if (state == IPP_STATE_DATA) return true;
    if (state == IPP_STATE_ERROR) return false;
  }
}

// The end of a chunked body.
bool endBody(http_t* http) { return cups().httpWrite2(http, "", 0) >= 0; }

// An answer's IPP message is far smaller: a server that sends more is not answering as asked.
constexpr size_t MaxAnswerBytes = 1 << 20;

// What is left of an answer's body, for ippReadIO.
struct Unread {
  std::string_view bytes;

  static ssize_t read(void* source, ipp_uchar_t* buffer, size_t wanted) {
    auto& self = *static_cast<Unread*>(source);
    const size_t count = std::min(wanted, self.bytes.size());
    std::memcpy(buffer, self.bytes.data(), count);
    self.bytes.remove_prefix(count);
    return static_cast<ssize_t>(count);
  }
};

}  // namespace

void IppDelete::operator()(ipp_t* message) const {
  if (message != nullptr) CupsLibrary::shared()->ippDelete(message);
}

CupsConnection::CupsConnection(CupsWait& wait) : wait_(wait) {
  if (CupsLibrary::shared() == nullptr) return;
  const int millis = wait_.millisecondsLeft();
  if (millis == 0) return;
  // The connect looks at the flag between its polls and whenever a signal cuts one short.
  const auto start = CupsWait::Clock::now();
  http_ = connectToServer(nullptr, millis, terminationCancelFlag());
  if (http_ == nullptr) {
    // A refused or missing server fails at once; one that never accepts, only at the limit.
    timedOut_ = CupsWait::Clock::now() - start >= std::chrono::milliseconds(millis / 2);
    return;
  }
  cups().httpSetTimeout(http_, SliceSeconds, &CupsConnection::keepWaiting, this);
}

CupsConnection::~CupsConnection() {
  if (http_ != nullptr) cups().httpClose(http_);
}

// libcups asks after every slice of a wait in which nothing came.
int CupsConnection::keepWaiting(http_t*, void* connection) {
  auto& self = *static_cast<CupsConnection*>(connection);
  if (self.wait_.goOn()) return 1;
  self.gaveUp_ = true;
  return 0;
}

bool CupsConnection::ready() {
  if (http_ == nullptr) return false;
  gaveUp_ = false;
  // A connection the server has closed is made again, once.
  char byte = 0;
  const ssize_t peeked = ::recv(cups().httpGetFd(http_), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  const bool open = peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  if (reusable_ && open && cups().httpGetState(http_) == HTTP_STATE_WAITING) return true;
  const int millis = wait_.millisecondsLeft();
  if (millis == 0) return false;
  reusable_ = true;
  return cups().httpReconnect2(http_, millis, terminationCancelFlag()) == 0;
}

CupsAnswer CupsConnection::exchange(ipp_t* request, const char* resource) {
  if (!ready()) return {};
  // Nothing of a document rides on this request: a termination signal may cut it off.
  TerminationShutdown cutOff(cups().httpGetFd(http_));
  if (!sendRequest(http_, request, resource) || !endBody(http_)) {
    reusable_ = false;
    return {};
  }
  return answer();
}

bool CupsConnection::open(ipp_t* request, const char* resource) {
  if (!ready()) return false;
  TerminationShutdown cutOff(cups().httpGetFd(http_));
  if (sendRequest(http_, request, resource)) return true;
  reusable_ = false;
  return false;
}

bool CupsConnection::write(std::string_view bytes) {
  gaveUp_ = false;
  if (cups().httpWrite2(http_, bytes.data(), bytes.size()) >= 0) return true;
  reusable_ = false;
  return false;
}

bool CupsConnection::end() {
  gaveUp_ = false;
  if (endBody(http_)) return true;
  reusable_ = false;
  return false;
}

CupsAnswer CupsConnection::answer() {
  CupsAnswer result;
  gaveUp_ = false;
  reusable_ = false;
  // Each "100 Continue" is followed by the real answer; a server that sends nothing else keeps
  // the request waiting, as one that keeps silent.
  http_status_t status;
  do {
    status = cups().httpUpdate(http_);
  } while (status == HTTP_STATUS_CONTINUE && wait_.goOn());
  // An answer cut short by the wait's end is none, whatever libcups made of its first part.
  if (status == HTTP_STATUS_CONTINUE || gaveUp_) return result;
  if (status == HTTP_STATUS_ERROR) {
    // A line that is not HTTP is an answer; a closed connection is none.
    if (cups().httpError(http_) == EINVAL) result.reply = CupsReply::Refused;
    return result;
  }
  // Whatever else the status (a redirect, a request for credentials ...), it is not followed.
  result.reply = CupsReply::Refused;
  if (status != HTTP_STATUS_OK) return result;
  const char* connection = cups().httpGetField(http_, HTTP_FIELD_CONNECTION);
  const bool closing = connection != nullptr && strcasecmp(connection, "close") == 0;
  // The whole body first, every wait for it on the wait's terms (ippRead's own waits on the
  // connection give up after one slice and would take a pause of the server for bytes that
  // are not IPP), then the IPP message read from it.
  std::string body;
  char piece[8192];
  ssize_t got = 0;
  while (!gaveUp_ && (got = cups().httpRead2(http_, piece, sizeof piece)) > 0) {
    body.append(piece, static_cast<size_t>(got));
    if (body.size() > MaxAnswerBytes) return result;
    if (!wait_.goOn()) gaveUp_ = true;  // a server that trickles keeps to the limit too
  }
  if (gaveUp_) {
    result.reply = CupsReply::Silent;
    return result;
  }
  if (got < 0) return result;
  result.response.reset(cups().ippNew());
  Unread source{body};
  for (;;) {
    const ipp_state_t state =
        cups().ippReadIO(&source, &Unread::read, 1, nullptr, result.response.get());
    if (state == IPP_STATE_DATA) break;
    if (state == IPP_STATE_ERROR) {
      result.response.reset();
      return result;
    }
  }
  reusable_ = !closing && cups().httpGetState(http_) == HTTP_STATE_WAITING;
  result.status = cups().ippGetStatusCode(result.response.get());
  if (result.status <= IPP_STATUS_OK_CONFLICTING) result.reply = CupsReply::Answered;
  return result;
}

void CupsConnection::abandon() {
  if (http_ == nullptr) return;
  ::shutdown(cups().httpGetFd(http_), SHUT_RDWR);
  reusable_ = false;
}

namespace {

// The one wait of a message sent without an answer: its budget, a signal or not.
int withinBudget(http_t*, void* deadline) {
  return CupsWait::Clock::now() < *static_cast<CupsWait::Clock::time_point*>(deadline) ? 1 : 0;
}

}  // namespace

bool CupsConnection::postAside(ipp_t* request, const char* resource,
                               std::chrono::milliseconds budget) const {
  if (http_ == nullptr) return false;
  CupsWait::Clock::time_point deadline = CupsWait::Clock::now() + budget;
  // To the address this connection reached: no second lookup of the server's name.
  http_addrlist_t address{};
  address.addr = *cups().httpGetAddress(http_);
  http_t* http = connectToServer(&address, static_cast<int>(budget.count()), nullptr);
  if (http == nullptr) return false;
  cups().httpSetTimeout(http, SliceSeconds, withinBudget, &deadline);
  const bool sent = sendRequest(http, request, resource) && endBody(http);
  // Closed with the request in the kernel's hands: the server reads it all the same.
  cups().httpClose(http);
  return sent;
}

}  // namespace morvel
