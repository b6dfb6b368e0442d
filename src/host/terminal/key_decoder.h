// Terminal input as keys: the bytes a terminal sends, and when each arrived, become PC keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/key.h"
#include "host/terminal/terminal_key.h"

namespace morvel {

/// A key string that the terminal's terminfo entry names.
struct TerminfoKey {
  std::string sequence;
  TerminalKey key;
};

/// Decodes terminal input without a terminal: bytes are fed in with the time they arrived, and
/// keys come out. It reads the standard forms itself (CSI and SS3 with xterm's modifier
/// parameter, the VT220 `~` forms, rxvt's `$ ^ @` and `Esc O a..d`, the Linux console's
/// `Esc [ [ A`, the keypad in application mode) and takes terminfo's strings only for what those
/// leave unknown. Every escape sequence is taken whole: one that names no key the editor knows
/// (mouse and focus reports, a modifier with Alt, an unknown form) gives the refused key
/// `Key::special(0)`, and so does Esc followed at once by a key (Alt held). Bracketed-paste
/// markers give nothing. UTF-8 is decoded to code page 437; a byte that is not valid UTF-8 is
/// refused alone. A lone Esc, and a sequence that stops short, are decided once `EscDelayMicros`
/// have passed after the last byte without another.
class KeyDecoder final {
 public:
  static constexpr int64_t EscDelayMicros = 25000;
  /// The refused key: the editor sounds the error tone and changes nothing.
  static constexpr Key Refused = Key::special(0);

  explicit KeyDecoder(std::vector<TerminfoKey> terminfo = {});

  /// `bytes`, read at `micros` (a monotonic clock).
  void feed(std::string_view bytes, int64_t micros);
  /// The next key as of `nowMicros`, or nothing while no whole key is held (more bytes may still
  /// finish the one begun: ask again by `deadline`).
  std::optional<Key> next(int64_t nowMicros);
  /// When the bytes held now will give a key without more input; nothing when none are held.
  std::optional<int64_t> deadline() const;
  /// True while no byte is held (what `deadline` says, without building an answer).
  bool empty() const { return head_ == bytes_.size(); }

 private:
  // What the bytes from one position give.
  struct Scan {
    bool complete = false;   // false: more bytes may still come
    size_t length = 0;       // bytes taken
    std::optional<Key> key;  // nothing: taken without a key (a paste marker)
  };
  // The bytes of one burst (no gap longer than the Esc delay) from a position.
  struct Burst {
    size_t end;   // one past its last byte
    bool closed;  // no more bytes can join it
  };

  Burst burstFrom(size_t at, int64_t now) const;
  Scan scanKey(size_t at, const Burst& burst) const;
  Scan scanCharacter(size_t at, const Burst& burst) const;
  Scan scanCsi(size_t at, const Burst& burst) const;
  Scan scanSs3(size_t at, const Burst& burst) const;
  Scan scanTerminfo(size_t at, const Burst& burst) const;
  // A sequence that needs bytes past the burst: wait, or refused whole once the burst is closed.
  static Scan unfinished(size_t at, const Burst& burst);
  unsigned char byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }

  std::vector<TerminfoKey> terminfo_;
  std::string bytes_;           // held input; decoding starts at head_
  std::vector<int64_t> times_;  // when each byte of bytes_ arrived
  size_t head_ = 0;
};

}  // namespace morvel
