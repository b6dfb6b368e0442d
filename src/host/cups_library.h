// The functions of libcups that MORVEL calls, loaded from the shared library when first needed,
// so that a run which prints to no CUPS destination never maps libcups and the libraries it
// pulls in (TLS, Kerberos, D-Bus ...).
#pragma once

#include <cups/cups.h>

namespace morvel {

/// Typed pointers to the libcups functions MORVEL uses; <cups/cups.h> gives their types.
struct CupsLibrary {
  decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
  decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
  decltype(&::cupsGetOption) cupsGetOption = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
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
