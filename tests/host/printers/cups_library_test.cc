// libcups loaded at run time: every function MORVEL calls, or nothing at all.
#include "host/printers/cups_library.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(CupsLibrary, LoadsEveryFunctionOfLibcups) {
  const CupsLibrary* library = CupsLibrary::shared();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(CupsLibrary::shared(), library);  // loaded once, kept for the run
  EXPECT_NE(library->httpConnect2, nullptr);
  EXPECT_NE(library->httpPost, nullptr);
  EXPECT_NE(library->cupsSetPasswordCB2, nullptr);
  EXPECT_NE(library->ippPort, nullptr);
  EXPECT_GT(library->ippPort(), 0);
}

TEST(CupsLibrary, LibraryThatIsMissingOrLacksAFunctionIsNotLoaded) {
  CupsLibrary missing;
  EXPECT_FALSE(missing.load("libmorvel-no-such-library.so.2"));
  EXPECT_EQ(missing.httpConnect2, nullptr);

  // The C library loads, but has none of the functions.
  CupsLibrary other;
  EXPECT_FALSE(other.load("libc.so.6"));
  EXPECT_EQ(other.ippWrite, nullptr);
  EXPECT_EQ(other.ippPort, nullptr);
}

}  // namespace
}  // namespace morvel
