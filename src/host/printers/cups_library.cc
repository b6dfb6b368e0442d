/*
 * Fills the table of libcups function pointers at run time through dlopen and dlsym. shared() runs
 * load() once on a static table, and load() has bind() look up each symbol, so that the shared
 * table is either complete or not handed out. A function added to the struct also needs its bind()
 * call here, or its pointer stays null.
 */
#include "host/printers/cups_library.h"

#include <dlfcn.h>

namespace morvel {

namespace {

// The pointer type is deduced from the member passed in, so the cast follows the struct's
// declaration; only the name string has to be matched by hand.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

bool CupsLibrary::load(const char* fileName) {
  // RTLD_NOW resolves the library's undefined functions here, so a broken installation fails at
  // load and not in the middle of a job.
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete =
      bind(library, "cupsEncryption", cupsEncryption) && bind(library, "cupsServer", cupsServer) &&
      bind(library, "cupsSetPasswordCB2", cupsSetPasswordCB2) &&
      bind(library, "cupsUser", cupsUser) && bind(library, "httpAssembleURIf", httpAssembleURIf) &&
      bind(library, "httpClearFields", httpClearFields) && bind(library, "httpClose", httpClose) &&
      bind(library, "httpConnect2", httpConnect2) && bind(library, "httpError", httpError) &&
      bind(library, "httpGetFd", httpGetFd) && bind(library, "httpGetAddress", httpGetAddress) &&
      bind(library, "httpGetField", httpGetField) && bind(library, "httpGetState", httpGetState) &&
      bind(library, "httpPost", httpPost) && bind(library, "httpRead2", httpRead2) &&
      bind(library, "httpReconnect2", httpReconnect2) &&
      bind(library, "httpSeparateURI", httpSeparateURI) &&
      bind(library, "httpSetField", httpSetField) &&
      bind(library, "httpSetLength", httpSetLength) &&
      bind(library, "httpSetTimeout", httpSetTimeout) && bind(library, "httpUpdate", httpUpdate) &&
      bind(library, "httpWrite2", httpWrite2) && bind(library, "ippAddBoolean", ippAddBoolean) &&
      bind(library, "ippAddInteger", ippAddInteger) &&
      bind(library, "ippAddString", ippAddString) &&
      bind(library, "ippAddStrings", ippAddStrings) && bind(library, "ippDelete", ippDelete) &&
      bind(library, "ippFindAttribute", ippFindAttribute) &&
      bind(library, "ippGetCount", ippGetCount) && bind(library, "ippGetInteger", ippGetInteger) &&
      bind(library, "ippGetStatusCode", ippGetStatusCode) &&
      bind(library, "ippGetString", ippGetString) && bind(library, "ippNew", ippNew) &&
      bind(library, "ippNewRequest", ippNewRequest) && bind(library, "ippPort", ippPort) &&
      bind(library, "ippReadIO", ippReadIO) && bind(library, "ippWrite", ippWrite);
  // The && chain stops at the first missing symbol with earlier pointers already set; they are
  // cleared because they would dangle after dlclose.
  if (!complete) {
    *this = CupsLibrary();
    dlclose(library);
    return false;
  }
  // Never closed: the library keeps per-thread state and exit handlers of its own.
  return true;
}

const CupsLibrary* CupsLibrary::shared() {
  // Initialising a local static is thread-safe: concurrent first callers wait for one load, and a
  // failure is remembered as nullptr.
  static const CupsLibrary* const library = [] {
    static CupsLibrary loaded;
    return loaded.load(FileName) ? &loaded : nullptr;
  }();
  return library;
}

}  // namespace morvel
