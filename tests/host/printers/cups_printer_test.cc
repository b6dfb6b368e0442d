// CUPS destinations as printer ports, against a private CUPS server started for these tests.
#include "host/printers/cups_printer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "host/printers/host_printer_ports.h"
#include "host/signals/signals.h"
#include "support/child_process.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace morvel {
namespace {

using morvel::testing::readFile;

namespace fs = std::filesystem;

using PrinterStatus::Failure;
constexpr uint8_t OutOfPaper = PrinterStatus::PaperOut | PrinterStatus::IoError;

// How long the private server may take to act on a job or a state: far longer than it takes
// on a loaded machine, so only a server that will never do it runs into the bound.
constexpr std::chrono::seconds ServerPatience{120};

bool waitFor(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + ServerPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The time the calling thread spends asleep (blocked in the kernel) from its making until
// `asleep()`: the time that passed less the time it ran or stood ready for a processor, taken
// from the kernel's own accounting. A call that waits for a server or a time-out sleeps; one
// that does not sleeps next to nothing, however slow or loaded the machine is. Where the
// kernel keeps no such account, the time that passed stands in.
class SleepMeter final {
 public:
  SleepMeter() : start_(std::chrono::steady_clock::now()), busyAtStart_(busy()) {}
  std::chrono::nanoseconds asleep() const {
    auto passed = std::chrono::steady_clock::now() - start_;
    std::optional<std::chrono::nanoseconds> busyNow = busy();
    if (!busyNow || !busyAtStart_) return passed;
    return passed - (*busyNow - *busyAtStart_);
  }

 private:
  // Time run plus time spent waiting for a processor, from /proc/thread-self/schedstat.
  static std::optional<std::chrono::nanoseconds> busy() {
    std::ifstream stat("/proc/thread-self/schedstat");
    long long running = 0;
    long long waiting = 0;
    if (!(stat >> running >> waiting)) return std::nullopt;
    return std::chrono::nanoseconds(running + waiting);
  }

  std::chrono::steady_clock::time_point start_;
  std::optional<std::chrono::nanoseconds> busyAtStart_;
};

// Runs a shell command; returns its exit status.
int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void useServer(const std::string& server) {
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
}

TEST(CupsPrinterState, StateAndReasonsAsThePcStatus) {
  struct Case {
    int state;
    const char* reasons;
    uint8_t failure;
  };
  constexpr Case Cases[] = {
      {3, "none", 0},
      {4, "connecting-to-device", 0},
      {3, "media-empty-error", OutOfPaper},
      {3, "media-empty", OutOfPaper},
      {5, "media-empty-error,paused", OutOfPaper},
      {3, "media-empty-warning", 0},
      {3, "media-low-report", 0},
      {5, "paused", PrinterStatus::IoError},
      {3, "offline-report", PrinterStatus::IoError},
      {4, "toner-empty-warning,door-open-error", PrinterStatus::IoError},
      {3, "cups-missing-filter-warning", 0},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(pcStatusFromCupsState(c.state, c.reasons) & (Failure | PrinterStatus::PaperOut),
              c.failure)
        << c.state << " " << c.reasons;
  }
}

TEST(CupsPrinterUnreachable, ServerThatCannotBeReachedIsATimeOut) {
  useServer("/nonexistent/morvel-test/cups.sock");
  // Nothing to wait for: the shortest wait in play, the lookup's own limit, is two seconds.
  SleepMeter meter;
  EXPECT_EQ(CupsPrinter::defaultDestination(), CupsDefault::None);
  EXPECT_LT(meter.asleep(), std::chrono::seconds(1));

  CupsPrinter printer("anything");
  size_t sent = 99;
  EXPECT_EQ(printer.send("abc", sent) & Failure, PrinterStatus::TimeOut);
  EXPECT_EQ(sent, 0u);
  printer.endJob();

  // Without a default destination LPT1 is absent, unless its variable names a port.
  unsetenv("MORVEL_LPT1");
  EXPECT_EQ(HostPrinterPorts().port(1), nullptr);
  setenv("MORVEL_LPT1", "cups:", 1);
  EXPECT_NE(HostPrinterPorts().port(1), nullptr);
  unsetenv("MORVEL_LPT1");
}

// A server on loopback that takes connections (they wait in the backlog) and never answers.
class SilentServer final {
 public:
  SilentServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }
  ~SilentServer() {
    if (listener_ >= 0) ::close(listener_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool ok() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  int listener_;
  std::string address_;
};

// A server on loopback whose one backlog slot is taken by a connection the test holds: further
// connections are never accepted (their SYNs go unanswered, as behind a firewall), so a
// connect waits.
class StalledServer final {
 public:
  StalledServer()
      : listener_(socket(AF_INET, SOCK_STREAM, 0)), holder_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || holder_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        connect(holder_, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      return;
    }
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }
  ~StalledServer() {
    for (int fd : {holder_, listener_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  StalledServer(const StalledServer&) = delete;
  StalledServer& operator=(const StalledServer&) = delete;

  bool ok() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  int listener_;
  int holder_;
  std::string address_;
};

// A server on loopback that answers every request with `answer` at once, not as asked (a
// redirect, a request for credentials ...), and closes the connection, or keeps it open
// (`keep`).
// It counts the connections it takes and notes whether a request carried credentials.
class AnsweringServer final {
 public:
  AnsweringServer(std::string answer, bool keep)
      : answer_(std::move(answer)), keep_(keep), listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    thread_ = std::thread([this] { serve(); });
  }
  ~AnsweringServer() {
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // ends the accept
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }
  AnsweringServer(const AnsweringServer&) = delete;
  AnsweringServer& operator=(const AnsweringServer&) = delete;

  bool ok() const { return !address_.empty(); }
  const std::string& address() const { return address_; }
  int connections() const { return connections_; }
  bool sawCredentials() const { return credentials_; }

 private:
  void serve() {
    for (;;) {
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      ++connections_;
      timeval patience{5, 0};  // a client that never finishes its request cannot hold it up
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      std::string header = request.substr(0, request.find("\r\n\r\n"));
      std::transform(header.begin(), header.end(), header.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (header.find("\nauthorization:") != std::string::npos) credentials_ = true;
      ssize_t written = ::write(client, answer_.data(), answer_.size());
      (void)written;
      if (!keep_) {
        // A lingering close, as web servers make it: the rest of the request is read, so that
        // closing with it unread does not reset the connection before the answer is read.
        ::shutdown(client, SHUT_WR);
        while (::read(client, buffer, sizeof buffer) > 0) {
        }
      }
      held_.push_back(client);
    }
  }

  std::string answer_;
  bool keep_;
  int listener_;
  std::string address_;
  std::atomic<int> connections_{0};
  std::atomic<bool> credentials_{false};
  std::vector<int> held_;
  std::thread thread_;
};

// A job on LPT1 in a child with the program's signal handlers: `queue` names the destination
// (MORVEL_LPT1=cups:queue), or, empty, LPT1 is left unset and asks for the default destination.
// The child exits 0 when the job's wait ended in a printer time-out, 3 when a termination
// signal ended it (TerminationSignal), 1 for any other status, 2 when LPT1 was absent.
pid_t startLpt1Job(const std::string& server, const std::string& queue, testing::Handshake& ready) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child != 0) return child;
  useServer(server);
  if (queue.empty()) {
    unsetenv("MORVEL_LPT1");
  } else {
    setenv("MORVEL_LPT1", ("cups:" + queue).c_str(), 1);
  }
  installSignalHandlers();
  HostPrinterPorts ports;
  ready.signal();
  try {
    PrinterPort* lpt1 = ports.port(1);
    if (lpt1 == nullptr) _exit(2);
    size_t sent = 0;
    uint8_t status = lpt1->send("text\r\n", sent);
    _exit((status & Failure) == PrinterStatus::TimeOut && sent == 0 ? 0 : 1);
  } catch (const TerminationSignal&) {
    _exit(3);
  }
}

// The limit of one wait on the server in these tests (MORVEL_TEST_CUPS_WAIT_MS), far below the
// half minute of a real run, so that no case waits that out.
constexpr int TestWaitMillis = 3000;

// A server that never answers and one that never accepts, with a named queue and with the
// default destination: no answer within the limit is a time-out, never a longer wait
// (libcups's own waits last a minute and more), and the default destination that could not be
// asked for is no absent LPT1 either. Time to the time-out: printed for the record.
TEST(CupsPrinterUnreachable, ServerThatNeverAnswersIsATimeOutAfterTheLimit) {
  SilentServer silent;
  StalledServer stalled;
  ASSERT_TRUE(silent.ok());
  ASSERT_TRUE(stalled.ok());
  struct Case {
    const char* what;
    const std::string& server;
    const char* queue;
  };
  const Case cases[] = {{"silent, cups:queue", silent.address(), "queue"},
                        {"silent, the default", silent.address(), ""},
                        {"stalled, cups:queue", stalled.address(), "queue"}};
  setenv("MORVEL_TEST_CUPS_WAIT_MS", std::to_string(TestWaitMillis).c_str(), 1);
  // All at once: each waits out the same limit.
  std::vector<std::pair<pid_t, std::chrono::steady_clock::time_point>> children;
  for (const Case& c : cases) {
    testing::Handshake ready;
    ASSERT_TRUE(ready.ok());
    pid_t child = startLpt1Job(c.server, c.queue, ready);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ready.await());
    children.emplace_back(child, std::chrono::steady_clock::now());
  }
  unsetenv("MORVEL_TEST_CUPS_WAIT_MS");
  for (size_t i = 0; i < children.size(); ++i) {
    std::optional<int> status = testing::waitForExit(children[i].first);
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - children[i].second;
    ASSERT_TRUE(status.has_value()) << cases[i].what << ": the wait never ended";
    EXPECT_EQ(*status, 0) << cases[i].what << ": not a time-out";
    EXPECT_GE(waited.count(), TestWaitMillis / 1000.0 - 0.1)
        << cases[i].what << ": gave up before the limit";
    // Well below the half minute of a run without the tests' limit.
    EXPECT_LT(waited.count(), 20.0) << cases[i].what << ": waited past the limit";
    std::printf("%s: time-out after %.2f s\n", cases[i].what, waited.count());
  }
}

// A termination signal ends every wait for the server at once (the run ends, no printer fault
// and no absent port is reported): the connect to a server that never accepts, the lookup and
// the requests on one that never answers, for a named queue and for the default destination.
// Time from the signal to the child's end: printed for the record.
TEST(CupsPrinterUnreachable, TerminationSignalEndsEveryWaitForTheServer) {
  SilentServer silent;
  StalledServer stalled;
  ASSERT_TRUE(silent.ok());
  ASSERT_TRUE(stalled.ok());
  struct Case {
    const char* what;
    const std::string& server;
    const char* queue;
  };
  const Case cases[] = {{"silent, cups:queue", silent.address(), "queue"},
                        {"silent, the default", silent.address(), ""},
                        {"stalled, cups:queue", stalled.address(), "queue"},
                        {"stalled, the default", stalled.address(), ""}};
  for (const Case& c : cases) {
    testing::Handshake ready;
    ASSERT_TRUE(ready.ok());
    pid_t child = startLpt1Job(c.server, c.queue, ready);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ready.await());
    ASSERT_TRUE(testing::waitUntilAsleep(child));
    auto signalled = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    std::optional<int> status = testing::waitForExit(child);
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - signalled;
    ASSERT_TRUE(status.has_value()) << c.what << ": the wait never ended";
    EXPECT_EQ(*status, 3) << c.what << ": the wait ended otherwise than by the signal";
    // The rule is a tenth of a second; the bound only tells a wait cut short from one that
    // ran into a limit of its own.
    EXPECT_LT(waited.count(), 1.5) << c.what;
    std::printf("%s: ended %.3f s after SIGTERM\n", c.what, waited.count());
  }
}

// Servers that answer, but not as asked: a redirect of every kind, a request for credentials,
// a refusal, a request for an upgrade to TLS, a server error, a line that is not HTTP. Each is
// an I/O error at once, for a named queue, for the default destination and for LPT1 as it:
// no redirect followed, no second try, no password asked for, no credentials sent.
TEST(CupsPrinterRefused, AnswerNotAsAskedIsAnIoErrorAtOnce) {
  struct Case {
    const char* what;
    const char* status;  // the status line and fields; empty: the line that is not HTTP
  };
  constexpr Case Cases[] = {
      {"moved permanently", "301 Moved Permanently\r\nLocation: /printers/elsewhere"},
      {"found", "302 Found\r\nLocation: /printers/elsewhere"},
      {"see other", "303 See Other\r\nLocation: /printers/elsewhere"},
      {"temporary redirect", "307 Temporary Redirect\r\nLocation: /printers/elsewhere"},
      {"permanent redirect", "308 Permanent Redirect\r\nLocation: /printers/elsewhere"},
      {"unauthorized", "401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\""},
      {"forbidden", "403 Forbidden"},
      {"upgrade required", "426 Upgrade Required\r\nUpgrade: TLS/1.2, HTTP/1.1"},
      {"internal server error", "500 Internal Server Error"},
      {"not HTTP", ""},
  };
  unsetenv("MORVEL_LPT1");
  for (const Case& c : Cases) {
    const bool garbage = *c.status == '\0';
    AnsweringServer server(garbage ? std::string("SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n")
                                   : std::string("HTTP/1.1 ") + c.status +
                                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                           garbage);
    ASSERT_TRUE(server.ok());
    useServer(server.address());
    SleepMeter meter;
    {
      CupsPrinter printer("queue");
      size_t sent = 99;
      EXPECT_EQ(printer.send("abc", sent) & (Failure | PrinterStatus::PaperOut),
                PrinterStatus::IoError)
          << c.what;
      EXPECT_EQ(sent, 0u) << c.what;
    }
    EXPECT_EQ(CupsPrinter::defaultDestination(), CupsDefault::Refused) << c.what;
    {
      HostPrinterPorts ports;
      PrinterPort* lpt1 = ports.port(1);
      ASSERT_NE(lpt1, nullptr) << c.what;
      size_t sent = 99;
      EXPECT_EQ(lpt1->send("abc", sent) & Failure, PrinterStatus::IoError) << c.what;
    }
    // Each answer comes at once: nothing here waits for a limit.
    EXPECT_LT(meter.asleep(), std::chrono::seconds(2)) << c.what;
    EXPECT_LE(server.connections(), 3) << c.what;  // one for each of the three
    EXPECT_FALSE(server.sawCredentials()) << c.what;
  }
}

class CupsPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = std::make_unique<testing::TemporaryDirectory>();
    dir_ = directory_->path();
    ASSERT_FALSE(dir_.empty()) << "no temporary directory";
    capture_ = dir_ / "capture";
    fs::create_directory(capture_);
    fs::permissions(capture_, fs::perms::all);
    fs::path script =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "support" / "cups_server.sh";
    std::string portFile = (dir_ / "server").string();
    int status = shell("bash '" + script.string() + "' start '" + dir_.string() + "' >'" +
                       portFile + "' 2>'" + (dir_ / "start.log").string() + "'");
    if (status != 0) {
      skipWhy_ = "no private CUPS server (" + readFile(dir_ / "start.log") + ")";
      return;
    }
    script_ = script;
    std::string port = readFile(portFile);
    port.erase(port.find_last_not_of("\n") + 1);
    server_ = "127.0.0.1:" + port;
  }
  static void TearDownTestSuite() {
    if (!script_.empty()) shell("bash '" + script_.string() + "' stop '" + dir_.string() + "'");
    directory_.reset();
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  void SetUp() override {
    if (!skipWhy_.empty()) {
      // Only a machine without cupsd may go without these cases: a server that is there and
      // does not start (a moved script, a broken configuration) is a failure, never a skip.
      if (shell("PATH=$PATH:/usr/sbin command -v cupsd >/dev/null") == 0) FAIL() << skipWhy_;
      GTEST_SKIP() << skipWhy_;
    }
    useServer(server_);
  }

  // A new queue whose printer appends every job to capture_/name.
  static void addQueue(const std::string& name) {
    ASSERT_EQ(shell("bash '" + script_.string() + "' add-queue '" + dir_.string() + "' " + name +
                    " '" + (capture_ / name).string() + "'"),
              0)
        << name;
  }
  static std::string admin(const std::string& arguments) {
    return "lpadmin -h " + server_ + " " + arguments + " >/dev/null 2>&1";
  }
  // What the queue's printer has received so far, once it holds `size` bytes.
  static std::string printed(const std::string& queue, size_t size) {
    fs::path file = capture_ / queue;
    waitFor([&] { return fs::exists(file) && fs::file_size(file) >= size; });
    return readFile(file);
  }
  static int jobsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }
  static std::string reasonsOf(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (dest == nullptr) return "";
    const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    std::string result = reasons ? reasons : "";
    cupsFreeDests(1, dest);
    return result;
  }
  // The job ids of the queue's jobs, oldest first.
  static std::vector<int> jobIdsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(jobs[i].id);
    cupsFreeJobs(count, jobs);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // A name attribute of a job as the server keeps it ("" when it has none).
  static std::string jobAttribute(int id, const char* name) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_NAME);
    std::string value = attribute ? ippGetString(attribute, 0, nullptr) : "";
    ippDelete(response);
    return value;
  }
  // Prints one small job on `queue` through the port, so its backend runs once.
  static void printOnce(const std::string& queue) {
    CupsPrinter printer(queue);
    size_t sent = 0;
    printer.send("x\r\n", sent);
    printer.endJob();
  }

  static inline std::unique_ptr<testing::TemporaryDirectory> directory_;
  static inline fs::path dir_;
  static inline fs::path capture_;
  static inline fs::path script_;
  static inline std::string server_;
  static inline std::string skipWhy_;
};

TEST_F(CupsPrinterTest, JobArrivesAsUtf8Text) {
  const std::string first = "        1: Budget \x80\xe1\xc4\xc4\r\n";
  // Control codes other than the line ends, the form feed and the tab are written as the
  // screen draws them, so that none acts on the text filter (a vertical tab, a backspace, Esc).
  const std::string second = "\x01\x08\x0b\x1b[2J\x1f\x7f\tx\r\n\f";
  addQueue("plain");
  CupsPrinter printer("plain");
  size_t sent = 0;
  EXPECT_EQ(printer.send(first, sent) & Failure, 0);
  EXPECT_EQ(sent, first.size());
  EXPECT_EQ(printer.send(second, sent) & Failure, 0);
  printer.endJob();

  const std::string expected = "        1: Budget Çß──\r\n☺◘♂←[2J▼⌂\tx\r\n\f";
  EXPECT_EQ(printed("plain", expected.size()), expected);
  EXPECT_EQ(jobsOf("plain"), 1);
}

TEST_F(CupsPrinterTest, EachPrintJobIsOneCupsJob) {
  std::string expected;
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(char(i == 26 ? 'z' : i));
  // Large enough to go to the server in several chunks.
  std::string job;
  while (job.size() < 3 * CupsPrinter::ChunkBytes) job += all;
  for (char c : job) {
    const auto byte = static_cast<uint8_t>(c);
    const bool kept = byte == 0 || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
    if (kept) {
      expected.push_back(c);
    } else {
      expected += cp437Glyph(byte);
    }
  }

  addQueue("chunks");
  CupsPrinter printer("chunks");
  for (size_t at = 0; at < job.size(); at += 1000) {
    size_t sent = 0;
    std::string_view piece = std::string_view(job).substr(at, 1000);
    ASSERT_EQ(printer.send(piece, sent) & Failure, 0) << at;
    ASSERT_EQ(sent, piece.size());
  }
  printer.endJob();
  printer.endJob();  // a second end without bytes starts no job
  size_t sent = 0;
  printer.send("second job\f", sent);
  printer.endJob();
  expected += "second job\f";

  EXPECT_EQ(printed("chunks", expected.size()), expected);
  EXPECT_EQ(jobsOf("chunks"), 2);
}

TEST_F(CupsPrinterTest, JobAndDocumentAreCalledByTheGivenName) {
  addQueue("titled");
  CupsPrinter printer("titled");
  size_t sent = 0;
  printer.nameJob("R\x82sum\x82.TLO");
  printer.send("first\r\n", sent);
  printer.endJob();
  printer.nameJob("second.TLO");
  printer.send("second\r\n", sent);
  printer.endJob();

  std::vector<int> ids = jobIdsOf("titled");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(jobAttribute(ids[0], "job-name"), "Résumé.TLO");
  EXPECT_EQ(jobAttribute(ids[0], "document-name-supplied"), "Résumé.TLO");
  EXPECT_EQ(jobAttribute(ids[1], "job-name"), "second.TLO");
  EXPECT_EQ(jobAttribute(ids[1], "document-name-supplied"), "second.TLO");
}

TEST_F(CupsPrinterTest, PrinterOutOfMediaIsOutOfPaper) {
  addQueue("dry");
  std::ofstream(capture_ / "dry.fail") << "STATE: +media-empty-error\n0\n";
  printOnce("dry");
  ASSERT_TRUE(waitFor([] { return reasonsOf("dry").find("media-empty") != std::string::npos; }));
  CupsPrinter printer("dry");
  size_t sent = 99;
  EXPECT_EQ(printer.send("abc", sent) & (Failure | PrinterStatus::PaperOut), OutOfPaper);
  EXPECT_EQ(sent, 0u);
  printer.endJob();
  EXPECT_EQ(jobsOf("dry"), 1);  // only the first job, none for the refused bytes
}

TEST_F(CupsPrinterTest, StoppedPrinterIsAnIoError) {
  addQueue("jammed");
  std::ofstream(capture_ / "jammed.fail") << "STATE: +door-open-warning\n4\n";
  printOnce("jammed");
  ASSERT_TRUE(waitFor([] { return reasonsOf("jammed").find("paused") != std::string::npos; }));
  CupsPrinter printer("jammed");
  size_t sent = 99;
  EXPECT_EQ(printer.send("abc", sent) & (Failure | PrinterStatus::PaperOut),
            PrinterStatus::IoError);
  EXPECT_EQ(sent, 0u);
}

TEST_F(CupsPrinterTest, UnknownQueueIsAnIoError) {
  CupsPrinter printer("no-such-queue");
  size_t sent = 99;
  EXPECT_EQ(printer.send("abc", sent) & Failure, PrinterStatus::IoError);
  EXPECT_EQ(sent, 0u);
}

TEST_F(CupsPrinterTest, DefaultDestinationServesLpt1) {
  unsetenv("MORVEL_LPT1");
  EXPECT_EQ(CupsPrinter::defaultDestination(), CupsDefault::None);
  EXPECT_EQ(HostPrinterPorts().port(1), nullptr);

  addQueue("default-queue");
  ASSERT_EQ(shell(admin("-d default-queue")), 0);
  // It waits only for the server's answers (a server that kept silent this long would fail
  // the lookup anyway), not for printers to be discovered or for a time-out.
  SleepMeter meter;
  EXPECT_EQ(CupsPrinter::defaultDestination(), CupsDefault::Present);
  EXPECT_LT(meter.asleep(), std::chrono::seconds(2));

  HostPrinterPorts ports;
  ASSERT_NE(ports.port(1), nullptr);
  EXPECT_EQ(ports.port(2), nullptr);
  size_t sent = 0;
  ports.port(1)->send("to the default\r\n", sent);
  ports.port(1)->endJob();
  EXPECT_EQ(printed("default-queue", 16), "to the default\r\n");
  shell(admin("-x default-queue"));
}

TEST_F(CupsPrinterTest, Lpt1IsDecidedWhenFirstAskedForAndKeptForTheRun) {
  unsetenv("MORVEL_LPT1");
  HostPrinterPorts beforeDefault;  // made while CUPS has no default destination
  HostPrinterPorts askedEarly;
  EXPECT_EQ(askedEarly.port(1), nullptr);

  addQueue("later-default");
  ASSERT_EQ(shell(admin("-d later-default")), 0);
  EXPECT_NE(beforeDefault.port(1), nullptr);  // first asked now that there is a default
  EXPECT_EQ(askedEarly.port(1), nullptr);     // absent for the whole run
  shell(admin("-x later-default"));
  EXPECT_NE(beforeDefault.port(1), nullptr);  // present for the whole run
}

}  // namespace
}  // namespace morvel
