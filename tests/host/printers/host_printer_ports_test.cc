// The ports LPT1 to LPT3 as MORVEL_LPT1 ... MORVEL_LPT3 configure them.
#include "host/printers/host_printer_ports.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace morvel {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

// Environment variables and the CUPS server setting outlive a test, so TearDown clears both for
// whatever runs next in the process.
class HostPrinterPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty()) << "no temporary directory";
    // No print server: LPT1 has no default destination to fall back on.
    setenv("CUPS_SERVER", (dir_ / "no-server.sock").c_str(), 1);
    // libcups may already hold a server name from earlier use, so the variable alone might not be
    // noticed.
    cupsSetServer((dir_ / "no-server.sock").c_str());
  }
  void TearDown() override {
    for (const char* name : {"MORVEL_LPT1", "MORVEL_LPT2", "MORVEL_LPT3"}) unsetenv(name);
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

  testing::TemporaryDirectory directory_;
  // Members are initialised in declaration order, so directory_ has to stay above dir_.
  const fs::path dir_ = directory_.path();
};

TEST_F(HostPrinterPortsTest, EachVariableNamesItsPort) {
  struct Case {
    const char* lpt1;  // nullptr: unset
    const char* lpt2;
    const char* lpt3;
    bool present[3];
  };
  const std::string file = (dir_ / "lpt.out").string();
  const std::string missing = (dir_ / "missing" / "lpt.out").string();
  // The rows only borrow their strings, so file and missing must outlive the table. "cups:office"
  // and "cups:" count as ports although no server answers, while an empty value or a path under a
  // missing directory gives none.
  const Case Cases[] = {
      {nullptr, nullptr, nullptr, {false, false, false}},
      {file.c_str(), nullptr, nullptr, {true, false, false}},
      {nullptr, file.c_str(), "cups:office", {false, true, true}},
      {"", "", "", {false, false, false}},
      {missing.c_str(), "/dev/full", "cups:", {false, true, true}},
  };
  for (const Case& c : Cases) {
    const char* values[] = {c.lpt1, c.lpt2, c.lpt3};
    const char* names[] = {"MORVEL_LPT1", "MORVEL_LPT2", "MORVEL_LPT3"};
    std::string context;
    // The environment carries over between rows, so each variable is set or unset every time.
    // Otherwise the second row's LPT1 file would still be there in the third, which expects no
    // LPT1.
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(names[i], values[i], 1);
      } else {
        unsetenv(names[i]);
      }
      context += std::string(names[i]) + "=" + (values[i] ? values[i] : "(unset)") + " ";
    }
    HostPrinterPorts ports;
    for (int n = 1; n <= 3; ++n) {
      // Ports count from 1 and the array from 0, so LPT3 is checked against present[2].
      EXPECT_EQ(ports.port(n) != nullptr, c.present[n - 1]) << context << "LPT" << n;
    }
    // Numbers just outside 1 to 3 give null, even in rows where ports exist.
    EXPECT_EQ(ports.port(0), nullptr);
    EXPECT_EQ(ports.port(4), nullptr);
  }
}

TEST_F(HostPrinterPortsTest, PathPortIsOpenedAtStartAndKeptOpen) {
  fs::path file = dir_ / "lpt2.out";
  setenv("MORVEL_LPT2", file.c_str(), 1);
  HostPrinterPorts ports;
  ASSERT_TRUE(fs::exists(file));  // created at start, before any job
  // Renaming the file does not lose the port's bytes: it was opened once, at start.
  fs::rename(file, dir_ / "moved.out");
  size_t sent = 0;
  ports.port(2)->send("job\r\n", sent);
  EXPECT_EQ(readFile(dir_ / "moved.out"), "job\r\n");
  // Opening the path again for the job would have created lpt2.out anew.
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace morvel
