// The decoder reads the standard forms the way ECMA-48 delimits them (parameters 0x30-0x3F,
// intermediates 0x20-0x2F, a final byte 0x40-0x7E), so that a sequence is always taken whole,
// and only then asks what key it names (key_forms.cc).
#include "host/terminal/key_decoder.h"

#include <algorithm>

#include "host/terminal/key_forms.h"

namespace morvel {

namespace {

constexpr unsigned char Esc = 0x1b;
// No key sequence is longer: a burst is looked at no further, so a long paste costs no more
// per key than a short one (a longer sequence is refused whole).
constexpr size_t LongestSequence = 64;

bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

}  // namespace

KeyDecoder::KeyDecoder(std::vector<TerminfoKey> terminfo) {
  for (auto& entry : terminfo) {
    // Keys that are one character are read as characters.
    if (entry.sequence.size() >= 2 && entry.sequence[0] == '\x1b') {
      terminfo_.push_back(std::move(entry));
    }
  }
}

void KeyDecoder::feed(std::string_view bytes, int64_t micros) {
  if (head_ == bytes_.size() || head_ > 4096) {
    bytes_.erase(0, head_);
    times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  bytes_.append(bytes);
  times_.insert(times_.end(), bytes.size(), micros);
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (head_ == bytes_.size()) return std::nullopt;
  return times_.back() + EscDelayMicros;
}

KeyDecoder::Burst KeyDecoder::burstFrom(size_t at, int64_t now) const {
  size_t end = at + 1;
  const size_t limit = std::min(bytes_.size(), at + LongestSequence);
  while (end < limit && times_[end] - times_[end - 1] <= EscDelayMicros) ++end;
  bool closed = end < bytes_.size() || now - times_[end - 1] >= EscDelayMicros;
  return Burst{end, closed};
}

std::optional<Key> KeyDecoder::next(int64_t nowMicros) {
  while (head_ < bytes_.size()) {
    Scan scan = scanKey(head_, burstFrom(head_, nowMicros));
    if (!scan.complete) return std::nullopt;
    head_ += scan.length;
    if (scan.key) return scan.key;
  }
  return std::nullopt;
}

KeyDecoder::Scan KeyDecoder::unfinished(size_t at, const Burst& burst) {
  if (!burst.closed) return Scan{};
  return Scan{true, burst.end - at, Refused};
}

KeyDecoder::Scan KeyDecoder::scanKey(size_t at, const Burst& burst) const {
  if (byte(at) != Esc) return scanCharacter(at, burst);
  if (at + 1 == burst.end) {
    if (!burst.closed) return Scan{};
    return Scan{true, 1, Key::character(27)};  // a lone Esc
  }
  Scan scan = byte(at + 1) == '['   ? scanCsi(at, burst)
              : byte(at + 1) == 'O' ? scanSs3(at, burst)
                                    : Scan{true, 0, std::nullopt};
  if (!scan.complete) return scan;
  if (scan.length > 0 && scan.key != Refused) return scan;
  // What the standard forms leave unknown, terminfo may name.
  if (Scan named = scanTerminfo(at, burst); named.length > 0) {
    if (scan.length == 0 || named.length == scan.length) return named;
  }
  if (scan.length > 0) return scan;
  // Esc and a key at once: Alt or Meta held, which the PC refuses.
  Scan held = scanKey(at + 1, burst);
  if (!held.complete) return held;
  return Scan{true, 1 + held.length, Refused};
}

KeyDecoder::Scan KeyDecoder::scanTerminfo(size_t at, const Burst& burst) const {
  Scan best{true, 0, std::nullopt};
  std::string_view held(bytes_.data() + at, burst.end - at);
  for (const TerminfoKey& entry : terminfo_) {
    if (entry.sequence.size() > best.length && held.starts_with(entry.sequence)) {
      best = Scan{true, entry.sequence.size(), pcKeyOf(entry.key)};
    }
  }
  return best;
}

KeyDecoder::Scan KeyDecoder::scanCharacter(size_t at, const Burst& burst) const {
  const unsigned char lead = byte(at);
  const size_t length = lead < 0x80                   ? 1
                        : lead >= 0xc2 && lead < 0xe0 ? 2
                        : lead >= 0xe0 && lead < 0xf0 ? 3
                        : lead >= 0xf0 && lead < 0xf5 ? 4
                                                      : 0;
  const Scan refused{true, 1, Refused};  // only the bad byte: decoding goes on after it
  if (length == 0) return refused;
  char32_t codePoint = length == 1   ? lead
                       : length == 2 ? lead & 0x1f
                       : length == 3 ? lead & 0x0f
                                     : lead & 0x07;
  for (size_t k = 1; k < length; ++k) {
    if (at + k == burst.end) return burst.closed ? refused : Scan{};
    const unsigned char next = byte(at + k);
    if ((next & 0xc0) != 0x80) return refused;
    codePoint = (codePoint << 6) | (next & 0x3f);
  }
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  if (overlong || (codePoint >= 0xd800 && codePoint < 0xe000) || codePoint > 0x10ffff) {
    return refused;
  }
  return Scan{true, length, pcKeyOfCharacter(codePoint)};
}

KeyDecoder::Scan KeyDecoder::scanCsi(size_t at, const Burst& burst) const {
  size_t k = at + 2;
  if (k == burst.end) return unfinished(at, burst);
  if (byte(k) == '[') {  // the Linux console's function keys: Esc [ [ A to Esc [ [ E
    if (k + 1 == burst.end) return unfinished(at, burst);
    if (!isFinal(byte(k + 1))) return Scan{true, k + 1 - at, Refused};
    return Scan{true, k + 2 - at, linuxConsoleKey(byte(k + 1))};
  }
  if (byte(k) == 'M') {  // a mouse report of the oldest kind: three bytes follow
    if (k + 4 > burst.end) return unfinished(at, burst);
    return Scan{true, k + 4 - at, Refused};
  }
  const size_t parameters = k;
  while (k < burst.end && isParameter(byte(k))) ++k;
  const size_t intermediates = k;
  // rxvt ends a Shift form with '$', an intermediate byte by the standard.
  while (k < burst.end && isIntermediate(byte(k)) && byte(k) != '$') ++k;
  if (k == burst.end) return unfinished(at, burst);
  if (byte(k) != '$' && !isFinal(byte(k))) return Scan{true, k - at, Refused};  // broken off
  std::string_view text(bytes_.data() + parameters, intermediates - parameters);
  std::optional<Key> key = csiKey(text, intermediates != k, byte(k));
  return Scan{true, k + 1 - at, key};
}

KeyDecoder::Scan KeyDecoder::scanSs3(size_t at, const Burst& burst) const {
  size_t k = at + 2;
  const size_t parameters = k;
  while (k < burst.end && isParameter(byte(k))) ++k;
  if (k == burst.end) return unfinished(at, burst);
  if (!isFinal(byte(k))) return Scan{true, k - at, Refused};
  std::string_view text(bytes_.data() + parameters, k - parameters);
  return Scan{true, k + 1 - at, ss3Key(text, byte(k))};
}

}  // namespace morvel
