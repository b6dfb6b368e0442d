#include "host/printers/cups_library.h"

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
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete =
      bind(library, "cupsAddOption", cupsAddOption) &&
      bind(library, "cupsCancelDestJob", cupsCancelDestJob) &&
      bind(library, "cupsCopyDest", cupsCopyDest) &&
      bind(library, "cupsCopyDestInfo", cupsCopyDestInfo) &&
      bind(library, "cupsCreateDestJob", cupsCreateDestJob) &&
      bind(library, "cupsDoRequest", cupsDoRequest) &&
      bind(library, "cupsEncryption", cupsEncryption) &&
      bind(library, "cupsFinishDestDocument", cupsFinishDestDocument) &&
      bind(library, "cupsFreeDestInfo", cupsFreeDestInfo) &&
      bind(library, "cupsFreeDests", cupsFreeDests) &&
      bind(library, "cupsFreeOptions", cupsFreeOptions) &&
      bind(library, "cupsGetDefault2", cupsGetDefault2) &&
      bind(library, "cupsLastError", cupsLastError) && bind(library, "cupsServer", cupsServer) &&
      bind(library, "cupsStartDestDocument", cupsStartDestDocument) &&
      bind(library, "cupsWriteRequestData", cupsWriteRequestData) &&
      bind(library, "httpAssembleURIf", httpAssembleURIf) &&
      bind(library, "httpClose", httpClose) && bind(library, "httpConnect2", httpConnect2) &&
      bind(library, "httpGetFd", httpGetFd) && bind(library, "httpSetTimeout", httpSetTimeout) &&
      bind(library, "ippAddString", ippAddString) &&
      bind(library, "ippAddStrings", ippAddStrings) && bind(library, "ippDelete", ippDelete) &&
      bind(library, "ippFindAttribute", ippFindAttribute) &&
      bind(library, "ippGetCount", ippGetCount) && bind(library, "ippGetInteger", ippGetInteger) &&
      bind(library, "ippGetString", ippGetString) &&
      bind(library, "ippNewRequest", ippNewRequest) && bind(library, "ippPort", ippPort);
  if (!complete) {
    *this = CupsLibrary();
    dlclose(library);
    return false;
  }
  // Never closed: the library keeps per-thread state and exit handlers of its own.
  return true;
}

const CupsLibrary* CupsLibrary::shared() {
  static const CupsLibrary* const library = [] {
    static CupsLibrary loaded;
    return loaded.load(FileName) ? &loaded : nullptr;
  }();
  return library;
}

}  // namespace morvel
