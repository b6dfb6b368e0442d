// Modifiers follow xterm: the parameter is 1 + the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. The
// PC's editing keys give the same code with Shift; Ctrl gives its own code only for the keys the
// editor tells apart by it (Left, Right, Home, End); Alt and Meta are refused, as the PC refuses an
// Alt combination. Every other combination is a key the editor has no use for: refused.
#include "host/terminal/key_forms.h"

#include <vector>

#include "host/terminal/terminal_key.h"

namespace morvel {

namespace {

constexpr Key Refused = Key::special(0);
constexpr int Alt = 2;
constexpr int Ctrl = 4;
constexpr int Meta = 8;

// The numbers of "1;5" (an empty one is 0); nothing when there is a byte other than digits and
// ';' (a private marker: '<' of a mouse report, '?', '>').
std::optional<std::vector<int>> numbersOf(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) return numbers;
  numbers.push_back(0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() > 9999) return std::nullopt;
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

bool isFunctionKey(TerminalKey key) {
  return static_cast<int>(key) >= static_cast<int>(TerminalKey::F1) &&
         static_cast<int>(key) <= static_cast<int>(TerminalKey::F12);
}

// `key` with the modifiers of xterm's parameter `parameter` (1: none).
Key modified(TerminalKey key, int parameter) {
  if (key == TerminalKey::Other || parameter < 1 || parameter > 16) return Refused;
  const int held = parameter - 1;
  if (held == 0) return pcKeyOf(key);
  if ((held & (Alt | Meta)) != 0) return Refused;
  if ((held & Ctrl) == 0) {
    // Shift: the PC's Shift-F1 and so on are keys of their own, which the editor does not use.
    return isFunctionKey(key) ? Refused : pcKeyOf(key);
  }
  switch (key) {
    case TerminalKey::Left:
      return pcKeyOf(TerminalKey::CtrlLeft);
    case TerminalKey::Right:
      return pcKeyOf(TerminalKey::CtrlRight);
    case TerminalKey::Home:
      return pcKeyOf(TerminalKey::CtrlHome);
    case TerminalKey::End:
      return pcKeyOf(TerminalKey::CtrlEnd);
    default:
      return Refused;
  }
}

// The VT220 numbers of `Esc [ n ~` (and rxvt's 7 and 8).
TerminalKey tildeKey(int number) {
  switch (number) {
    case 1:
      return TerminalKey::Home;  // Find, and the Linux console's Home
    case 2:
      return TerminalKey::Insert;
    case 3:
      return TerminalKey::Delete;
    case 4:
      return TerminalKey::End;  // Select, and the Linux console's End
    case 5:
      return TerminalKey::PageUp;
    case 6:
      return TerminalKey::PageDown;
    case 7:
      return TerminalKey::Home;
    case 8:
      return TerminalKey::End;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F6) + number - 17);
    case 23:
      return TerminalKey::F11;
    case 24:
      return TerminalKey::F12;
    default:
      return TerminalKey::Other;
  }
}

// The keys named by a final letter, in CSI and SS3 alike.
TerminalKey letterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return TerminalKey::Up;
    case 'B':
      return TerminalKey::Down;
    case 'C':
      return TerminalKey::Right;
    case 'D':
      return TerminalKey::Left;
    case 'H':
      return TerminalKey::Home;
    case 'F':
      return TerminalKey::End;
    case 'E':
      return TerminalKey::KeypadCenter;
    case 'P':
      return TerminalKey::F1;
    case 'Q':
      return TerminalKey::F2;
    case 'R':
      return TerminalKey::F3;
    case 'S':
      return TerminalKey::F4;
    default:
      return TerminalKey::Other;
  }
}

// rxvt's a..d: the arrows Up, Down, Right, Left.
TerminalKey rxvtArrow(unsigned char final) {
  return final == 'a'   ? TerminalKey::Up
         : final == 'b' ? TerminalKey::Down
         : final == 'c' ? TerminalKey::Right
                        : TerminalKey::Left;
}

// The modifier parameter of "1;m" (or none): 1 when absent, 0 for any other shape.
int letterModifier(const std::vector<int>& numbers) {
  if (numbers.empty()) return 1;
  if (numbers.size() == 2 && numbers[0] == 1) return numbers[1];
  if (numbers.size() == 1 && numbers[0] <= 1) return 1;
  return 0;
}

}  // namespace

std::optional<Key> csiKey(std::string_view parameters, bool intermediates, unsigned char final) {
  std::optional<std::vector<int>> numbers = numbersOf(parameters);
  if (!numbers || intermediates) return Refused;
  const std::vector<int>& n = *numbers;
  switch (final) {
    case '~':
      if (n.empty() || n.size() > 2) return Refused;
      if (n.size() == 1 && (n[0] == 200 || n[0] == 201)) return std::nullopt;  // paste markers
      return modified(tildeKey(n[0]), n.size() == 2 ? n[1] : 1);
    case '$':  // rxvt: Shift, Ctrl, Ctrl and Shift
    case '^':
    case '@':
      if (n.size() != 1) return Refused;
      return modified(tildeKey(n[0]), final == '$' ? 2 : final == '^' ? 5 : 6);
    case 'Z':
      return n.empty() ? pcKeyOf(TerminalKey::BackTab) : Refused;
    case 'G':  // the Linux console's keypad 5
      return n.empty() ? pcKeyOf(TerminalKey::KeypadCenter) : Refused;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt's Shift-arrows
      return n.empty() ? modified(rxvtArrow(final), 2) : Refused;
    default:
      return modified(letterKey(final), letterModifier(n));
  }
}

Key ss3Key(std::string_view parameters, unsigned char final) {
  std::optional<std::vector<int>> numbers = numbersOf(parameters);
  if (!numbers) return Refused;
  if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl-arrows
    return numbers->empty() ? modified(rxvtArrow(final), 5) : Refused;
  }
  // The keypad in application mode: what the PC's keypad types.
  static constexpr struct {
    unsigned char final;
    uint8_t typed;
  } Keypad[] = {{'j', '*'}, {'k', '+'}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'M', 13},
                {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
                {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}};
  for (const auto& entry : Keypad) {
    if (entry.final == final) return numbers->empty() ? Key::character(entry.typed) : Refused;
  }
  // Some terminals send the modifier alone: Esc O 5 D.
  const int parameter = numbers->size() == 1 ? (*numbers)[0] : letterModifier(*numbers);
  return modified(letterKey(final), parameter);
}

Key linuxConsoleKey(unsigned char final) {
  if (final < 'A' || final > 'E') return Refused;
  return pcKeyOf(static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + final - 'A'));
}

}  // namespace morvel
