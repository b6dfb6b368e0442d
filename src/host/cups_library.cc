/*
 * Fills a table of function pointers from a shared library at run time. The table is either
 * complete or all null, and one shared copy serves the whole process.
 */
#include "host/cups_library.h"

#include <dlfcn.h>

namespace morvel {

namespace {

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

bool CupsLibrary::load(const char* fileName) {
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
  // library's symbols out of later lookups by other libraries.
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete =
      bind(library, "cupsCancelJob2", cupsCancelJob2) &&
      bind(library, "cupsCreateJob", cupsCreateJob) &&
      bind(library, "cupsEncryption", cupsEncryption) &&
      bind(library, "cupsFinishDocument", cupsFinishDocument) &&
      bind(library, "cupsFreeDests", cupsFreeDests) &&
      bind(library, "cupsGetNamedDest", cupsGetNamedDest) &&
      bind(library, "cupsGetOption", cupsGetOption) &&
      bind(library, "cupsLastError", cupsLastError) && bind(library, "cupsServer", cupsServer) &&
      bind(library, "cupsStartDocument", cupsStartDocument) &&
      bind(library, "cupsWriteRequestData", cupsWriteRequestData) &&
      bind(library, "httpClose", httpClose) && bind(library, "httpConnect2", httpConnect2) &&
      bind(library, "httpSetTimeout", httpSetTimeout) && bind(library, "ippPort", ippPort);
  if (!complete) {
    *this = CupsLibrary();
    // Clears the pointers already found before dlclose, since they could point into unmapped code
    // afterwards.
    dlclose(library);
    return false;
  }
  // Never closed: the library keeps per-thread state and exit handlers of its own.
  return true;
}

const CupsLibrary* CupsLibrary::shared() {
  // Initialization of a local static runs once even with several threads calling, so a failed load
  // is remembered as nullptr and not tried again.
  static const CupsLibrary* const library = [] {
    static CupsLibrary loaded;
    return loaded.load(FileName) ? &loaded : nullptr;
  }();
  return library;
}

}  // namespace morvel
