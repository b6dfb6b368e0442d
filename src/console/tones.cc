#include "console/tones.h"

#include "base/tone_length.h"

namespace morvel {

void Tones::beep() {
  terminal_.sound(800, 128);
  ends_ = clock_.nowMicros() + toneLengthMicros(128);
}

// A refused key never holds up the keys after it: both halves go to the terminal at once, and
// a tone still sounding takes the refusal in, so a burst of refused keys sounds as one tone.
void Tones::errorTone() {
  int64_t now = clock_.nowMicros();
  if (now < ends_) return;
  terminal_.sound(1000, 32);
  terminal_.sound(500, 32);
  ends_ = now + 2 * toneLengthMicros(32);
}

void Tones::silence() {
  ends_ = 0;
  terminal_.silence();
}

}  // namespace morvel
