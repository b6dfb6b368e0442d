/*
 * Feeds terminal bytes with made-up times to a KeyDecoder and compares the keys it gives. No test
 * sleeps: feed says when bytes came, next says what time it is now, and the difference settles
 * whether a held Esc is a key or the start of a sequence. Recorded sequences, bad UTF-8, split
 * reads, terminfo entries and a long paste go through the same few helpers. A decoder keeps its
 * held bytes between calls, so the tests about time take keys from one decoder at several moments.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recorded_keys.h"

namespace morvel {
namespace {

using namespace recorded_keys;

// Special keys get a 0+ prefix: Key::special(72) shows as 0+72 and Key::character(13) as 13. The
// leading space lets a message put the result straight after a word.
std::string show(const std::vector<Key>& keys) {
  std::string out;
  for (Key k : keys) out += (k.extended ? " 0+" : " ") + std::to_string(k.code);
  return out.empty() ? " (none)" : out;
}

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The byte has to be unsigned: where char is signed, 0xff would be -1 and index before the start
  // of digits. As 255 it gives 15 and 15, so ff.
  for (unsigned char b : bytes) {
    out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Every key the decoder gives once no more bytes can come.
std::vector<Key> allKeys(KeyDecoder& decoder, int64_t now) {
  // The loop ends at the first empty answer, which may only mean that the decoder is still
  // waiting. Held bytes stay in it, and a later call with a later time can fetch them.
  std::vector<Key> keys;
  while (std::optional<Key> key = decoder.next(now)) keys.push_back(*key);
  return keys;
}

std::vector<Key> decodeAtOnce(const std::string& bytes, std::vector<TerminfoKey> terminfo = {}) {
  KeyDecoder decoder(std::move(terminfo));
  // The keys are asked for 1000000 microseconds after the bytes came, so the expected lists count
  // on a trailing Esc or a cut-off sequence being decided already.
  decoder.feed(bytes, 1000000);
  return allKeys(decoder, 2000000);
}

TEST(KeyDecoder, RecordedBytesOfRealTerminals) {
  for (const Recorded& r : Terminals) {
    std::vector<Key> got = decodeAtOnce(r.bytes);
    EXPECT_EQ(got, r.keys) << r.terminal << " " << r.key << " (" << hex(r.bytes) << "): got"
                           << show(got) << ", expected" << show(r.keys);
  }
}

// A byte that is not valid UTF-8 is refused alone; the keys after it are read as usual.
TEST(KeyDecoder, OnlyAnInvalidByteIsRefused) {
  // UTF-8 is refused byte by byte: the cut-off pair e2 96 gives two Refused. An escape sequence
  // that breaks off gives one for the whole of it, so Esc [ followed by ff gives two in all. Some
  // literals are written in two pieces because a hex escape takes in every hex digit after it: the
  // b and c after ff would otherwise become part of the number.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
  } Cases[] = {
      {"a paste holding one bad byte",
       "a\xff"
       "bc",
       {c('a'), Refused, c('b'), c('c')}},
      {"a bad byte, then Esc", "\xff\x1b", {Refused, Esc}},
      {"a lone continuation byte", "\x80x", {Refused, c('x')}},
      {"a sequence cut short by a letter", "\xc3x", {Refused, c('x')}},
      {"an overlong slash", "\xc0\xaf", {Refused, Refused}},
      {"an overlong three-byte form",
       "\xe0\x80\xaf"
       "z",
       {Refused, Refused, Refused, c('z')}},
      {"a surrogate", "\xed\xa0\x80", {Refused, Refused, Refused}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {Refused, Refused, Refused, Refused}},
      {"a cut-off sequence at the end", "\xe2\x96", {Refused, Refused}},
      {"a bad byte inside a sequence, then Up", "\x1b[\xff\x1bOA", {Refused, Refused, Up}},
  };
  for (const auto& test : Cases) {
    std::vector<Key> got = decodeAtOnce(test.bytes);
    EXPECT_EQ(got, test.keys) << test.what << " (" << hex(test.bytes) << "): got" << show(got);
  }
}

// Bytes that arrive apart: a lone Esc is decided after the Esc delay, a sequence split over two
// reads is still one key, one left unfinished is refused whole.
TEST(KeyDecoder, TimeDecidesWhatAnEscIs) {
  // Cases are written in terms of the decoder's own delay, so they hold when it is changed. The
  // limit is inclusive: at Delay - 1 a lone Esc is still held, at Delay it is given.
  constexpr int64_t Delay = KeyDecoder::EscDelayMicros;
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int64_t>> reads;  // bytes and when they came
    int64_t lookAt;                                      // keys given by then
    std::vector<Key> byThen;
    std::vector<Key> afterwards;  // once no more bytes can come
  } Cases[] = {
      {"a lone Esc waits for the delay", {{"\x1b", 0}}, Delay - 1, {}, {Esc}},
      {"a lone Esc acts once the delay is over", {{"\x1b", 0}}, Delay, {Esc}, {}},
      {"Esc, then a key after the delay",
       {{"\x1b", 0}, {"x", Delay + 1}},
       Delay + 1,
       {Esc, c('x')},
       {}},
      {"Esc and a key at once", {{"\x1bx", 0}}, 0, {Refused}, {}},
      {"a sequence split over two reads", {{"\x1b[1;5", 0}, {"F", 3000}}, 3000, {CtrlEnd}, {}},
      {"Esc split from its sequence", {{"\x1b", 0}, {"OA", 1000}}, 1000, {Up}, {}},
      {"Esc [ alone is refused whole", {{"\x1b[", 0}}, Delay, {Refused}, {}},
      {"Esc O alone is refused whole", {{"\x1bO", 0}}, Delay - 1, {}, {Refused}},
      {"an unfinished sequence, then keys later",
       {{"\x1b[1;", 0}, {"Fa", 2 * Delay}},
       2 * Delay,
       {Refused, c('F'), c('a')},
       {}},
      {"a character split over two reads",
       {{"\xc3", 0}, {"\xa9", 2000}},
       2000,
       {Key::character(0x82)},
       {}},
      {"a bad byte before a lone Esc", {{"\xff\x1b", 0}}, 0, {Refused}, {Esc}},
      {"a key typed after a held Esc comes in order", {{"a\x1b", 0}}, 0, {c('a')}, {Esc}},
  };
  for (const auto& test : Cases) {
    KeyDecoder decoder;
    // All the reads go in before any key is taken, so the decoder must judge the gap between them
    // from the times given to feed. Esc at 0 and x at Delay + 1 are two keys, though both are
    // waiting when next is first called; the two in one read are a single refused key.
    for (const auto& [bytes, at] : test.reads) decoder.feed(bytes, 1000000 + at);
    std::vector<Key> byThen = allKeys(decoder, 1000000 + test.lookAt);
    EXPECT_EQ(byThen, test.byThen) << test.what << ": got" << show(byThen);
    // Ten delays later nothing may still be waiting, so whatever was held at the first look must
    // come out here, and only that: a key given twice would fail.
    std::vector<Key> afterwards = allKeys(decoder, 1000000 + test.lookAt + 10 * Delay);
    EXPECT_EQ(afterwards, test.afterwards) << test.what << " afterwards: got" << show(afterwards);
    EXPECT_FALSE(decoder.deadline()) << test.what << ": bytes left held";
  }
}

TEST(KeyDecoder, TheDeadlineIsTheDelayAfterTheLastByte) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", 100);
  EXPECT_EQ(decoder.deadline(), 100 + KeyDecoder::EscDelayMicros);
  // Another byte of an unfinished sequence starts the wait again: the deadline moves from 100 to
  // 150 plus the delay.
  decoder.feed("[", 150);
  EXPECT_EQ(decoder.deadline(), 150 + KeyDecoder::EscDelayMicros);
  decoder.feed("A", 160);
  // The A completes the sequence, so Up comes at 160 without any wait, and with nothing held there
  // is no deadline left.
  EXPECT_EQ(decoder.next(160), Up);
  EXPECT_FALSE(decoder.deadline());
}

// Terminfo names what the standard forms leave unknown, and never changes a standard form.
TEST(KeyDecoder, TerminfoAddsToTheStandardForms) {
  const std::vector<TerminfoKey> terminfo = {
      {"\x1b[L", TerminalKey::Insert},   // the FreeBSD console's Ins
      {"\x1b[I", TerminalKey::PageUp},   // and its PgUp, which is xterm's focus report
      {"\x1bOw", TerminalKey::Home},     // xterm's ka1: the keypad's 7 all the same
      {"\x1b[3~", TerminalKey::Insert},  // a wrong entry does not move Del
      {"\x1b"
       "a",
       TerminalKey::F1},  // a key that is Esc and a letter
  };
  // Rows where both columns agree show that the standard form wins: Esc [ 3 ~ stays Del although
  // the table above calls it Insert. Where they differ, the terminfo entry turns a refused
  // sequence into a key.
  const struct {
    std::string bytes;
    std::vector<Key> keys;
    std::vector<Key> withoutTerminfo;
  } Cases[] = {
      {"\x1b[L", {Ins}, {Refused}},
      {"\x1b[I", {PgUp}, {Refused}},
      {"\x1bOw", {c('7')}, {c('7')}},
      {"\x1b[3~", {Del}, {Del}},
      {"\x1b"
       "a",
       {f(1)},
       {Refused}},
  };
  for (const auto& test : Cases) {
    std::vector<Key> got = decodeAtOnce(test.bytes, terminfo);
    EXPECT_EQ(got, test.keys) << hex(test.bytes) << ": got" << show(got);
    got = decodeAtOnce(test.bytes);
    EXPECT_EQ(got, test.withoutTerminfo)
        << hex(test.bytes) << " without terminfo: got" << show(got);
  }
}

TEST(KeyDecoder, ALongPasteIsReadWhole) {
  std::string text;
  // The letters repeat every 26 and the pieces are 4096 long, which is 14 more than a multiple of
  // 26. The second piece therefore starts with o, not a, and a piece lost or swapped shows up in
  // the comparison.
  for (int i = 0; i < 20000; ++i) text += static_cast<char>('a' + i % 26);
  KeyDecoder decoder;
  decoder.feed("\x1b[200~", 0);
  for (size_t at = 0; at < text.size(); at += 4096) decoder.feed(text.substr(at, 4096), 10);
  decoder.feed("\x1b[201~\x1b", 20);
  // The paste markers must give no keys, so the count equals the text alone. The Esc after the end
  // marker came at 20 as well, so it is still held now and only appears once the delay has passed.
  std::vector<Key> keys = allKeys(decoder, 20);
  ASSERT_EQ(keys.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) ASSERT_EQ(keys[i], c(text[i])) << "key " << i;
  EXPECT_EQ(allKeys(decoder, 20 + KeyDecoder::EscDelayMicros), std::vector<Key>{Esc});
}

}  // namespace
}  // namespace morvel
