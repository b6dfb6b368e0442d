// The bytes real terminals send for their keys, recorded, and the PC keys they must give.
#pragma once

#include <string>
#include <vector>

#include "base/key.h"

namespace morvel::recorded_keys {

// Pairs byte sequences from five kinds of terminal with the list of keys that each must decode to.
// The constants and the two small functions build the expected keys, either as a character code or
// as a special code, and the table at the end is written in terms of them, so a changed constant
// changes the expectation of each row that names it. Nothing here decodes or compares. Refused,
// special code 0, is the expected result for input with no usable key, such as Alt-x, a mouse
// report or a character outside the code page.
inline constexpr Key Refused = Key::special(0);
// A lone byte 27 is this key, yet the same byte also starts the escape sequences below, so only
// what follows tells them apart. Alt-Enter, 27 then 13, is expected as one Refused, not as Esc and
// then Enter.
inline constexpr Key Esc = Key::character(27);
inline constexpr Key Enter = Key::character(13);
// Both 0x7f and 0x08 must give this key, so Ctrl-Backspace in the xterm rows cannot be told from
// Backspace.
inline constexpr Key Backspace = Key::character(8);
inline constexpr Key Tab = Key::character(9);
// Special code 15 is not character code 15, which is Ctrl-O; the two kinds of key have separate
// number spaces.
inline constexpr Key BackTab = Key::special(15);
inline constexpr Key Up = Key::special(ExtendedKey::Up);
inline constexpr Key Down = Key::special(ExtendedKey::Down);
inline constexpr Key Left = Key::special(ExtendedKey::Left);
inline constexpr Key Right = Key::special(ExtendedKey::Right);
// The key with the most spellings: ESC O H, ESC [ H, ESC [ 1 ~ and ESC [ 7 ~ all have to end up
// here, as do the Shift forms.
inline constexpr Key Home = Key::special(ExtendedKey::Home);
inline constexpr Key End = Key::special(ExtendedKey::End);
inline constexpr Key PgUp = Key::special(ExtendedKey::PageUp);
inline constexpr Key PgDn = Key::special(ExtendedKey::PageDown);
inline constexpr Key Ins = Key::special(ExtendedKey::Insert);
inline constexpr Key Del = Key::special(ExtendedKey::Delete);
// Ctrl has keys of its own only for Left, Right, Home and End; Ctrl with Up, Del or F1 is Refused.
// In xterm's form the number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl.
// So 5 is Ctrl, and 6 is Ctrl-Shift, which gives the same key as Ctrl because Shift is dropped; 3
// and 7 contain Alt and are Refused.
inline constexpr Key CtrlLeft = Key::special(ExtendedKey::CtrlLeft);
inline constexpr Key CtrlRight = Key::special(ExtendedKey::CtrlRight);
inline constexpr Key CtrlHome = Key::special(ExtendedKey::CtrlHome);
inline constexpr Key CtrlEnd = Key::special(ExtendedKey::CtrlEnd);
// Keypad 5 with Num Lock off, sent as ESC O E or ESC [ G. With Num Lock on, xterm sends ESC O u,
// which is the character 5 instead.
inline constexpr Key Center = Key::special(76);
// PC codes for function keys come in two runs: F1 to F10 are 59 to 68, while F11 and F12 are 133
// and 134. Hence f(10) is 58 + 10 = 68 but f(11) is 122 + 11 = 133. The argument is not checked,
// so keep it within 1 to 12.
inline Key f(int n) { return Key::special(n <= 10 ? 58 + n : 122 + n); }
// The cast keeps a byte above 127 from turning negative where char is signed.
inline Key c(char ch) { return Key::character(static_cast<uint8_t>(ch)); }

// The bytes real terminals send for the keys the README lists (keypad and cursor keys in
// application mode, as curses sets them), with Shift, Ctrl and Alt where the terminal has a form,
// and what the editor is to get. tmux sends the same forms whatever TERM its panes have, and GNU
// screen passes on the outer terminal's forms for the keys its own entry lacks.
struct Recorded {
  // Rows are filled by position, and this label and the next have the same type, so swapping them
  // would still compile.
  const char* terminal;
  const char* key;
  // A std::string because a row may contain a zero byte: Ctrl-@ is one NUL, which a plain literal
  // would turn into an empty string. In new rows, mind that a hex escape takes every hex digit
  // after it: ESC followed by the letter a must be split into two literals.
  std::string bytes;
  // The whole result, in order. A paste gives one key for each character and none for its
  // brackets, so x, CR, y becomes three keys, while a mouse report of several bytes gives a single
  // Refused.
  std::vector<Key> keys;
};

// Sequences repeated under several terminals have the same result each time, so decoding needs no
// terminal name; a new row should not break that. Letter case and the byte after ESC both matter:
// in the rxvt rows ESC [ d is Shift-Left and gives Left, ESC O d is Ctrl-Left, and ESC O D is
// plain Left. There the last byte carries the modifier too: ~ for none, $ for Shift, ^ for Ctrl
// and @ for both.
inline const Recorded Terminals[] = {
    // xterm
    {"xterm", "Left", "\x1bOD", {Left}},
    {"xterm", "Right", "\x1bOC", {Right}},
    {"xterm", "Up", "\x1bOA", {Up}},
    {"xterm", "Down", "\x1bOB", {Down}},
    {"xterm", "Home", "\x1bOH", {Home}},
    {"xterm", "Home (normal cursor mode)", "\x1b[H", {Home}},
    {"xterm", "End", "\x1bOF", {End}},
    {"xterm", "End (normal cursor mode)", "\x1b[F", {End}},
    {"xterm", "Ins", "\x1b[2~", {Ins}},
    {"xterm", "Del", "\x1b[3~", {Del}},
    {"xterm", "PgUp", "\x1b[5~", {PgUp}},
    {"xterm", "PgDn", "\x1b[6~", {PgDn}},
    {"xterm", "Backspace", "\x7f", {Backspace}},
    {"xterm", "Ctrl-Backspace", "\x08", {Backspace}},
    {"xterm", "Tab", "\t", {Tab}},
    {"xterm", "Shift-Tab", "\x1b[Z", {BackTab}},
    {"xterm", "Esc", "\x1b", {Esc}},
    {"xterm", "Enter", "\r", {Enter}},
    {"xterm", "keypad Enter", "\x1bOM", {Enter}},
    {"xterm", "F1", "\x1bOP", {f(1)}},
    {"xterm", "F4", "\x1bOS", {f(4)}},
    {"xterm", "F5", "\x1b[15~", {f(5)}},
    {"xterm", "F6", "\x1b[17~", {f(6)}},
    {"xterm", "F10", "\x1b[21~", {f(10)}},
    {"xterm", "F11", "\x1b[23~", {f(11)}},
    {"xterm", "F12", "\x1b[24~", {f(12)}},
    {"xterm", "Ctrl-Left", "\x1b[1;5D", {CtrlLeft}},
    {"xterm", "Ctrl-Right", "\x1b[1;5C", {CtrlRight}},
    {"xterm", "Ctrl-Home", "\x1b[1;5H", {CtrlHome}},
    {"xterm", "Ctrl-End", "\x1b[1;5F", {CtrlEnd}},
    {"xterm", "Ctrl-Shift-Left", "\x1b[1;6D", {CtrlLeft}},
    {"xterm", "Ctrl-Up", "\x1b[1;5A", {Refused}},
    {"xterm", "Ctrl-Del", "\x1b[3;5~", {Refused}},
    {"xterm", "Ctrl-Ins", "\x1b[2;5~", {Refused}},
    {"xterm", "Ctrl-PgUp", "\x1b[5;5~", {Refused}},
    {"xterm", "Ctrl-PgDn", "\x1b[6;5~", {Refused}},
    {"xterm", "Shift-Left", "\x1b[1;2D", {Left}},
    {"xterm", "Shift-Right", "\x1b[1;2C", {Right}},
    {"xterm", "Shift-Home", "\x1b[1;2H", {Home}},
    {"xterm", "Shift-End", "\x1b[1;2F", {End}},
    {"xterm", "Shift-Del", "\x1b[3;2~", {Del}},
    {"xterm", "Shift-Ins", "\x1b[2;2~", {Ins}},
    {"xterm", "Shift-F1", "\x1b[1;2P", {Refused}},
    {"xterm", "Shift-F5", "\x1b[15;2~", {Refused}},
    {"xterm", "Ctrl-F1", "\x1b[1;5P", {Refused}},
    {"xterm", "Alt-Left", "\x1b[1;3D", {Refused}},
    {"xterm", "Alt-End", "\x1b[1;3F", {Refused}},
    {"xterm", "Ctrl-Alt-Left", "\x1b[1;7D", {Refused}},
    {"xterm", "Alt-Del", "\x1b[3;3~", {Refused}},
    {"xterm", "Alt-x", "\x1bx", {Refused}},
    {"xterm", "Alt-Enter", "\x1b\r", {Refused}},
    {"xterm", "Alt-Backspace", "\x1b\x7f", {Refused}},
    {"xterm", "Alt-é", "\x1b\xc3\xa9", {Refused}},
    {"xterm", "keypad +", "\x1bOk", {c('+')}},
    {"xterm", "keypad -", "\x1bOm", {c('-')}},
    {"xterm", "keypad *", "\x1bOj", {c('*')}},
    {"xterm", "keypad /", "\x1bOo", {c('/')}},
    {"xterm", "keypad .", "\x1bOn", {c('.')}},
    {"xterm", "keypad 0", "\x1bOp", {c('0')}},
    {"xterm", "keypad 5", "\x1bOu", {c('5')}},
    {"xterm", "keypad 7", "\x1bOw", {c('7')}},
    {"xterm", "keypad 9", "\x1bOy", {c('9')}},
    {"xterm", "keypad 5 (Num Lock off)", "\x1bOE", {Center}},
    {"xterm", "focus in", "\x1b[I", {Refused}},
    {"xterm", "focus out", "\x1b[O", {Refused}},
    {"xterm", "mouse press (X10)", "\x1b[M !!", {Refused}},
    {"xterm", "mouse press (SGR)", "\x1b[<0;10;5M", {Refused}},
    {"xterm", "mouse release (SGR)", "\x1b[<0;10;5m", {Refused}},
    {"xterm", "mouse (urxvt form)", "\x1b[32;10;5M", {Refused}},
    {"xterm", "modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {Refused}},
    {"xterm", "paste", "\x1b[200~ab\x1b[201~", {c('a'), c('b')}},
    {"xterm", "paste of a line end", "\x1b[200~x\ry\x1b[201~", {c('x'), Enter, c('y')}},
    {"xterm", "é", "\xc3\xa9", {Key::character(0x82)}},
    {"xterm", "░", "\xe2\x96\x91", {Key::character(0xb0)}},
    {"xterm", "a character the code page lacks (☃)", "\xe2\x98\x83", {Refused}},
    {"xterm", "Ctrl-\\", "\x1c", {Key::character(28)}},
    {"xterm", "Ctrl-@", std::string(1, '\0'), {Key::character(0)}},
    // tmux (tmux-256color and screen alike)
    {"tmux", "Home", "\x1b[1~", {Home}},
    {"tmux", "End", "\x1b[4~", {End}},
    {"tmux", "Ins", "\x1b[2~", {Ins}},
    {"tmux", "Del", "\x1b[3~", {Del}},
    {"tmux", "PgUp", "\x1b[5~", {PgUp}},
    {"tmux", "PgDn", "\x1b[6~", {PgDn}},
    {"tmux", "Left", "\x1bOD", {Left}},
    {"tmux", "Ctrl-Left", "\x1b[1;5D", {CtrlLeft}},
    {"tmux", "Ctrl-Right", "\x1b[1;5C", {CtrlRight}},
    {"tmux", "Ctrl-Home", "\x1b[1;5H", {CtrlHome}},
    {"tmux", "Ctrl-End", "\x1b[1;5F", {CtrlEnd}},
    {"tmux", "Shift-Tab", "\x1b[Z", {BackTab}},
    {"tmux", "F1", "\x1bOP", {f(1)}},
    {"tmux", "F12", "\x1b[24~", {f(12)}},
    {"tmux", "Alt-Enter", "\x1b\r", {Refused}},
    {"tmux", "Alt-x", "\x1bx", {Refused}},
    {"tmux", "Alt-Left", "\x1b[1;3D", {Refused}},
    {"tmux", "keypad +", "\x1bOk", {c('+')}},
    {"tmux", "keypad Enter", "\x1bOM", {Enter}},
    {"tmux", "Backspace", "\x7f", {Backspace}},
    // GNU screen
    {"screen", "Home", "\x1b[1~", {Home}},
    {"screen", "End", "\x1b[4~", {End}},
    {"screen", "Up", "\x1bOA", {Up}},
    {"screen", "F1", "\x1bOP", {f(1)}},
    {"screen", "Ctrl-End (from the outer xterm)", "\x1b[1;5F", {CtrlEnd}},
    {"screen", "Ctrl-Home (from the outer xterm)", "\x1b[1;5H", {CtrlHome}},
    {"screen", "Ctrl-Left (from the outer xterm)", "\x1b[1;5D", {CtrlLeft}},
    {"screen", "Ctrl-Right (from the outer xterm)", "\x1b[1;5C", {CtrlRight}},
    // rxvt
    {"rxvt", "Home", "\x1b[7~", {Home}},
    {"rxvt", "End", "\x1b[8~", {End}},
    {"rxvt", "Left", "\x1bOD", {Left}},
    {"rxvt", "Left (normal cursor mode)", "\x1b[D", {Left}},
    {"rxvt", "F1", "\x1b[11~", {f(1)}},
    {"rxvt", "F4", "\x1b[14~", {f(4)}},
    {"rxvt", "F12", "\x1b[24~", {f(12)}},
    {"rxvt", "Ctrl-Left", "\x1bOd", {CtrlLeft}},
    {"rxvt", "Ctrl-Right", "\x1bOc", {CtrlRight}},
    {"rxvt", "Ctrl-Up", "\x1bOa", {Refused}},
    {"rxvt", "Ctrl-Home", "\x1b[7^", {CtrlHome}},
    {"rxvt", "Ctrl-End", "\x1b[8^", {CtrlEnd}},
    {"rxvt", "Ctrl-Shift-End", "\x1b[8@", {CtrlEnd}},
    {"rxvt", "Ctrl-Del", "\x1b[3^", {Refused}},
    {"rxvt", "Ctrl-F1", "\x1b[11^", {Refused}},
    {"rxvt", "Shift-Left", "\x1b[d", {Left}},
    {"rxvt", "Shift-Right", "\x1b[c", {Right}},
    {"rxvt", "Shift-Up", "\x1b[a", {Up}},
    {"rxvt", "Shift-Home", "\x1b[7$", {Home}},
    {"rxvt", "Shift-End", "\x1b[8$", {End}},
    {"rxvt", "Shift-Del", "\x1b[3$", {Del}},
    {"rxvt", "Shift-Ins", "\x1b[2$", {Ins}},
    {"rxvt", "Alt-Left", "\x1b\x1b[D", {Refused}},
    {"rxvt", "Alt-Home", "\x1b\x1b[7~", {Refused}},
    {"rxvt", "Alt-x", "\x1bx", {Refused}},
    {"rxvt", "Backspace", "\x7f", {Backspace}},
    {"rxvt", "keypad -", "\x1bOm", {c('-')}},
    {"rxvt", "keypad 3", "\x1bOs", {c('3')}},
    // the Linux console
    {"linux", "Home", "\x1b[1~", {Home}},
    {"linux", "End", "\x1b[4~", {End}},
    {"linux", "Ins", "\x1b[2~", {Ins}},
    {"linux", "Del", "\x1b[3~", {Del}},
    {"linux", "Left", "\x1b[D", {Left}},
    {"linux", "Up", "\x1b[A", {Up}},
    {"linux", "F1", "\x1b[[A", {f(1)}},
    {"linux", "F2", "\x1b[[B", {f(2)}},
    {"linux", "F5", "\x1b[[E", {f(5)}},
    {"linux", "F6", "\x1b[17~", {f(6)}},
    {"linux", "F11", "\x1b[23~", {f(11)}},
    {"linux", "Shift-F1 (F13)", "\x1b[25~", {Refused}},
    {"linux", "keypad 5", "\x1b[G", {Center}},
    {"linux", "Alt-x", "\x1bx", {Refused}},
    {"linux", "Backspace", "\x7f", {Backspace}},
    {"linux", "keypad *", "\x1bOj", {c('*')}},
};

}  // namespace morvel::recorded_keys
