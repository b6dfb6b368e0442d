/*
 * Turns signals into flags that the key loop tests and clears later, so the redraw after a resize
 * runs outside the signal handler.
 */
#include "host/terminal/input_wakeup.h"

#include "host/signals/signal_flags.h"
#include "host/signals/terminal_stop.h"

namespace morvel {

using namespace signal_flags;

namespace {

struct sigaction previousWinch {};

void onWinch(int signalNumber) {
  resizedFlag = 1;
  inputWakeup = 1;
  // A handler set with SA_SIGINFO takes three arguments, so it cannot be called through
  // sa_handler.
  if ((previousWinch.sa_flags & SA_SIGINFO) == 0 && previousWinch.sa_handler != SIG_DFL &&
      previousWinch.sa_handler != SIG_IGN && previousWinch.sa_handler != nullptr &&
      previousWinch.sa_handler != onWinch) {
    previousWinch.sa_handler(signalNumber);
  }
}

}  // namespace

void installInputWakeupHandlers() {
  struct sigaction current {};
  sigaction(SIGWINCH, nullptr, &current);
  // Installed once: a second call must not take its own handler for the one to chain to.
  if (current.sa_handler == onWinch) return;
  install(SIGIO, onInput, SA_RESTART, nullptr);
  install(SIGWINCH, onWinch, 0, &previousWinch);
  installContinueHandler();
}

// Take the mark before reading: a signal that lands during the read then sets it again and is not
// lost.
bool takeInputWakeup() {
  if (inputWakeup == 0) return false;
  inputWakeup = 0;
  return true;
}

void markInputWakeup() { inputWakeup = 1; }

bool takeContinued() {
  if (continuedFlag == 0) return false;
  continuedFlag = 0;
  return true;
}

// Several resizes before one call count as one.
bool takeResized() {
  if (resizedFlag == 0) return false;
  resizedFlag = 0;
  return true;
}

}  // namespace morvel
