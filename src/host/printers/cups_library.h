// The functions of libcups that MORVEL calls, loaded from the shared library when first needed,
// so that a run which prints to no CUPS destination never maps libcups and the libraries it
// pulls in (TLS, Kerberos, D-Bus ...).
#pragma once

#include <cups/cups.h>

namespace morvel {

/// Typed pointers to the libcups functions MORVEL uses; <cups/cups.h> gives their types.
struct CupsLibrary {
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2 = nullptr;
  decltype(&::cupsUser) cupsUser = nullptr;
  decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
  decltype(&::httpClearFields) httpClearFields = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpError) httpError = nullptr;
  decltype(&::httpGetFd) httpGetFd = nullptr;
  decltype(&::httpGetAddress) httpGetAddress = nullptr;
  decltype(&::httpGetField) httpGetField = nullptr;
  decltype(&::httpGetState) httpGetState = nullptr;
  decltype(&::httpPost) httpPost = nullptr;
  decltype(&::httpRead2) httpRead2 = nullptr;
  decltype(&::httpReconnect2) httpReconnect2 = nullptr;
  decltype(&::httpSeparateURI) httpSeparateURI = nullptr;
  decltype(&::httpSetField) httpSetField = nullptr;
  decltype(&::httpSetLength) httpSetLength = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
  decltype(&::httpUpdate) httpUpdate = nullptr;
  decltype(&::httpWrite2) httpWrite2 = nullptr;
  decltype(&::ippAddBoolean) ippAddBoolean = nullptr;
  decltype(&::ippAddInteger) ippAddInteger = nullptr;
  decltype(&::ippAddString) ippAddString = nullptr;
  decltype(&::ippAddStrings) ippAddStrings = nullptr;
  decltype(&::ippDelete) ippDelete = nullptr;
  decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
  decltype(&::ippGetCount) ippGetCount = nullptr;
  decltype(&::ippGetInteger) ippGetInteger = nullptr;
  decltype(&::ippGetStatusCode) ippGetStatusCode = nullptr;
  decltype(&::ippGetString) ippGetString = nullptr;
  decltype(&::ippNew) ippNew = nullptr;
  decltype(&::ippNewRequest) ippNewRequest = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::ippReadIO) ippReadIO = nullptr;
  decltype(&::ippWrite) ippWrite = nullptr;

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
