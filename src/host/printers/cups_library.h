// The functions of libcups that MORVEL calls, loaded from the shared library when first needed,
// so that a run which prints to no CUPS destination never maps libcups and the libraries it
// pulls in (TLS, Kerberos, D-Bus ...).
#pragma once

#include <cups/cups.h>

namespace morvel {

/// Typed pointers to the libcups functions MORVEL uses; <cups/cups.h> gives their types.
struct CupsLibrary {
  decltype(&::cupsAddOption) cupsAddOption = nullptr;
  decltype(&::cupsCancelDestJob) cupsCancelDestJob = nullptr;
  decltype(&::cupsCopyDest) cupsCopyDest = nullptr;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
  decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
  decltype(&::cupsGetDefault2) cupsGetDefault2 = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpGetFd) httpGetFd = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
  decltype(&::ippAddString) ippAddString = nullptr;
  decltype(&::ippAddStrings) ippAddStrings = nullptr;
  decltype(&::ippDelete) ippDelete = nullptr;
  decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
  decltype(&::ippGetCount) ippGetCount = nullptr;
  decltype(&::ippGetInteger) ippGetInteger = nullptr;
  decltype(&::ippGetString) ippGetString = nullptr;
  decltype(&::ippNewRequest) ippNewRequest = nullptr;
  decltype(&::ippPort) ippPort = nullptr;

  /// The shared object's name MORVEL loads.
  static constexpr const char* FileName = "libcups.so.2";

  /// Loads `fileName` as dlopen finds it and looks up every function; false (and the pointers
  /// left null) when the library cannot be loaded or lacks one of them. A loaded library stays
  /// loaded for the rest of the run.
  bool load(const char* fileName);

  /// libcups, loaded at the first call (from any thread) and kept for the run; nullptr when it
  /// cannot be loaded, then and at every later call.
  static const CupsLibrary* shared();
};

}  // namespace morvel
