// What a fatal signal puts back on the terminal before the program dies in full-screen mode.
#pragma once

#include <termios.h>

#include <string>

namespace morvel {

/// While full-screen mode is on: what a fatal signal (a crash, an abort) writes to standard
/// output and the terminal modes it sets on standard input before the program dies, so that even
/// then the terminal is not left in full-screen mode. Installs the handlers of those signals
/// where nothing else (a sanitizer) has. `leave` is kept as a copy.
void setEmergencyRestore(const std::string& leave, const termios& modes);
/// Full-screen mode is over: a fatal signal has nothing to restore.
void clearEmergencyRestore();

}  // namespace morvel
