#include "outline/file_name.h"

#include <cstdint>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/error_condition.h"

namespace morvel {

namespace {

struct DeviceName {
  std::string_view name;
  Device device;
};

constexpr DeviceName Devices[] = {
    {"KYBD", Device::Keyboard}, {"SCRN", Device::Screen}, {"CAS1", Device::Cassette},
    {"COM1", Device::Com1},     {"COM2", Device::Com2},   {"LPT1", Device::Lpt1},
    {"LPT2", Device::Lpt2},     {"LPT3", Device::Lpt3},
};

// Slots 0-7 hold the name, 8-10 the extension.
constexpr size_t ExtensionSlot = 8;
constexpr size_t Slots = 11;

void fillSlots(std::string_view filePart, FileSpec& denoted, const char* operation) {
  size_t next = 0;
  for (char c : filePart) {
    if (next == Slots) break;  // the rest is not even looked at
    if (static_cast<unsigned char>(c) < 32) throw ErrorCondition(cond::BadFileNumber, operation);
    if (c == '.') {
      if (next == 0 || next > ExtensionSlot) throw ErrorCondition(cond::BadFileNumber, operation);
      next = ExtensionSlot;  // the name part keeps its filler blanks
      continue;
    }
    denoted.name[next++] = c;
  }
}

}  // namespace

bool FileSpec::sameDiskFile(const FileSpec& other) const {
  return !isDevice() && !other.isDevice() && drive == other.drive && name == other.name;
}

FileSpec parseFileName(std::string_view name, const char* operation) {
  FileSpec denoted;
  std::string_view filePart = name;
  if (size_t colon = name.find(':'); colon != std::string_view::npos) {
    std::string_view prefix = name.substr(0, colon);
    filePart = name.substr(colon + 1);
    if (prefix.empty()) throw ErrorCondition(cond::BadFileNumber, operation);
    if (prefix.size() == 1) {
      char letter = asciiUpper(prefix[0]);
      if (letter >= 'A' && letter <= 'Y') {
        denoted.drive = letter - 'A' + 1;
      } else if (letter != '@') {
        throw ErrorCondition(cond::BadFileNumber, operation);
      }
    } else {
      for (const DeviceName& d : Devices) {
        if (equalsIgnoringAsciiCase(prefix, d.name)) denoted.device = d.device;
      }
      if (!denoted.isDevice()) throw ErrorCondition(cond::BadFileNumber, operation);
    }
  }

  if (denoted.device == Device::Com1 || denoted.device == Device::Com2) {
    if (filePart.size() > 64) throw ErrorCondition(cond::BadFileName, operation);
    return denoted;
  }
  fillSlots(filePart, denoted, operation);
  if (denoted.isDevice()) denoted.name.fill(' ');  // checked, then of no further use
  return denoted;
}

std::string hostFileName(const FileSpec& file, const char* operation) {
  std::string_view all(file.name.data(), file.name.size());
  std::string_view base = all.substr(0, ExtensionSlot);
  std::string_view extension = all.substr(ExtensionSlot);
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  extension = extension.substr(0, extension.find_last_not_of(' ') + 1);

  // Bytes 128-255 are code page 437 letters; host names are UTF-8, as the listing shows them.
  std::string host;
  appendCp437AsUtf8(base, host);
  if (!extension.empty()) {
    host.push_back('.');
    appendCp437AsUtf8(extension, host);
  }
  // A host name that begins with "." is a hidden file (a name part of blanks would make one),
  // which no typed name may reach.
  if (host.empty() || host.front() == '.' || host.find('/') != std::string::npos) {
    throw ErrorCondition(cond::BadFileNumber, operation);
  }
  return host;
}

}  // namespace morvel
