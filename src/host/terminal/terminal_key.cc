#include "host/terminal/terminal_key.h"

#include "base/cp437.h"

namespace morvel {

Key pcKeyOf(TerminalKey key) {
  switch (key) {
    case TerminalKey::Enter:
      return Key::character(13);
    case TerminalKey::Backspace:
      return Key::character(8);
    case TerminalKey::BackTab:
      return Key::special(15);
    case TerminalKey::Up:
      return Key::special(ExtendedKey::Up);
    case TerminalKey::Down:
      return Key::special(ExtendedKey::Down);
    case TerminalKey::Left:
      return Key::special(ExtendedKey::Left);
    case TerminalKey::Right:
      return Key::special(ExtendedKey::Right);
    case TerminalKey::Home:
      return Key::special(ExtendedKey::Home);
    case TerminalKey::End:
      return Key::special(ExtendedKey::End);
    case TerminalKey::PageUp:
      return Key::special(ExtendedKey::PageUp);
    case TerminalKey::PageDown:
      return Key::special(ExtendedKey::PageDown);
    case TerminalKey::Insert:
      return Key::special(ExtendedKey::Insert);
    case TerminalKey::Delete:
      return Key::special(ExtendedKey::Delete);
    case TerminalKey::CtrlLeft:
      return Key::special(ExtendedKey::CtrlLeft);
    case TerminalKey::CtrlRight:
      return Key::special(ExtendedKey::CtrlRight);
    case TerminalKey::CtrlHome:
      return Key::special(ExtendedKey::CtrlHome);
    case TerminalKey::CtrlEnd:
      return Key::special(ExtendedKey::CtrlEnd);
    case TerminalKey::KeypadCenter:
      return Key::special(76);
    case TerminalKey::F11:
      return Key::special(ExtendedKey::F11);
    case TerminalKey::F12:
      return Key::special(ExtendedKey::F12);
    case TerminalKey::Other:
      return Key::special(0);
    default:
      break;
  }
  int n = static_cast<int>(key) - static_cast<int>(TerminalKey::F1);
  return Key::special(static_cast<uint8_t>(ExtendedKey::F1 + n));
}

Key pcKeyOfCharacter(char32_t codePoint) {
  if (codePoint == 127 || codePoint == 8) return Key::character(8);
  int byte = cp437TypedByte(codePoint);
  if (byte < 0) return Key::special(0);
  return Key::character(static_cast<uint8_t>(byte));
}

std::vector<TerminfoKeyName> terminfoKeyNames() {
  std::vector<TerminfoKeyName> names = {
      {"kcuu1", TerminalKey::Up},       {"kcud1", TerminalKey::Down},
      {"kcub1", TerminalKey::Left},     {"kcuf1", TerminalKey::Right},
      {"khome", TerminalKey::Home},     {"kend", TerminalKey::End},
      {"kpp", TerminalKey::PageUp},     {"knp", TerminalKey::PageDown},
      {"kich1", TerminalKey::Insert},   {"kdch1", TerminalKey::Delete},
      {"kent", TerminalKey::Enter},     {"kcbt", TerminalKey::BackTab},
      {"kLFT5", TerminalKey::CtrlLeft}, {"kRIT5", TerminalKey::CtrlRight},
      {"kHOM5", TerminalKey::CtrlHome}, {"kEND5", TerminalKey::CtrlEnd},
  };
  for (int n = 0; n < 12; ++n) {
    names.push_back({"kf" + std::to_string(n + 1),
                     static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + n)});
  }
  return names;
}

}  // namespace morvel
