#include "platform/detail/term_input.h"

#include <cctype>
#include <string>

#include "platform/detail/cp437.h"
#include "platform/detail/key_words.h"

namespace lb::platform::term_input {
namespace {

constexpr char kEsc = '\x1B';
constexpr unsigned char kCtrlBackslash = 0x1C;
constexpr std::uint16_t kCtrlBreak = 0x0000;

Decoded Key(std::uint16_t key, std::size_t consumed) {
  return {Outcome::Key, key, consumed};
}
Decoded Ignore(std::size_t consumed) {
  return {Outcome::Ignored, 0, consumed};
}
Decoded NeedMore() {
  return {Outcome::NeedMore, 0, 0};
}

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};
Mods FromXtermParam(int p) {
  int bits = p > 1 ? p - 1 : 0;
  return Mods{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// A base key with modifiers as one BIOS word: Ctrl before Alt before Shift; a combination the
// BIOS has no word for gives the plain key.
std::uint16_t WithMods(std::string_view base, Mods m) {
  std::string prefix = m.ctrl ? "Ctrl-" : m.alt ? "Alt-" : m.shift ? "Shift-" : "";
  if (auto k = keys::ByName(prefix + std::string(base))) return *k;
  return keys::ByName(base).value_or(0);
}

// CSI final letters (xterm "PC-style" cursor and keypad keys).
std::string_view CsiLetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";  // CSI 1;mP: modified F1-F4
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
    default:
      return {};
  }
}

// CSI n ~ (vt220 style editing and function keys).
std::string_view CsiTildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return "Home";
    case 2:
      return "Ins";
    case 3:
      return "Del";
    case 4:
    case 8:
      return "End";
    case 5:
      return "PgUp";
    case 6:
      return "PgDn";
    case 11:
      return "F1";
    case 12:
      return "F2";
    case 13:
      return "F3";
    case 14:
      return "F4";
    case 15:
      return "F5";
    case 17:
      return "F6";
    case 18:
      return "F7";
    case 19:
      return "F8";
    case 20:
      return "F9";
    case 21:
      return "F10";
    case 23:
      return "F11";
    case 24:
      return "F12";
    default:
      return {};
  }
}

// ESC [ params final. `start` indexes the '['.
Decoded Csi(std::string_view b, std::size_t start, bool more, Mods outer) {
  std::size_t i = start + 1;
  // Linux console F1-F5: ESC [ [ A .. E
  if (i < b.size() && b[i] == '[') {
    if (i + 1 >= b.size()) return more ? NeedMore() : Key(0x011B, 1);
    char f = b[i + 1];
    if (f >= 'A' && f <= 'E') {
      const char name[3] = {'F', char('1' + (f - 'A')), 0};
      return Key(WithMods(name, outer), i + 2);
    }
    return Ignore(i + 2);
  }
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  for (; i < b.size(); ++i) {
    char c = b[i];
    if (c >= '0' && c <= '9') {
      if (count < 4) params[count] = params[count] * 10 + (c - '0');
    } else if (c == ';') {
      ++count;
    } else if (c >= 0x20 && c <= 0x3F) {
      // other parameter or intermediate bytes (?, <, ...): sequences that are not keys
    } else {
      break;
    }
  }
  if (i >= b.size()) return more ? NeedMore() : Key(0x011B, 1);
  char final_byte = b[i];
  std::size_t used = i + 1;
  if (final_byte < 0x40 || final_byte > 0x7E) return Ignore(used);
  Mods m = count >= 1 ? FromXtermParam(params[1]) : Mods{};
  m.alt = m.alt || outer.alt;
  if (final_byte == 'Z') return Key(0x0F00, used);  // Shift-Tab
  if (final_byte == '~') {
    auto name = CsiTildeKey(params[0]);
    if (name.empty()) return Ignore(used);
    return Key(WithMods(name, m), used);
  }
  // Letter keys carry no first parameter but 1 (CSI 1;5D); "CSI 12;40R" is a cursor report.
  auto name = params[0] <= 1 ? CsiLetterKey(final_byte) : std::string_view{};
  if (name.empty()) return Ignore(used);  // cursor reports, focus events, ...
  return Key(WithMods(name, m), used);
}

// ESC O x (SS3: application cursor keys and F1-F4).
Decoded Ss3(std::string_view b, std::size_t start, bool more, Mods outer) {
  std::size_t i = start + 1;
  if (i >= b.size()) return more ? NeedMore() : Key(keys::Alt('O').value_or(0), start + 1);
  std::string_view name;
  switch (b[i]) {
    case 'P':
      name = "F1";
      break;
    case 'Q':
      name = "F2";
      break;
    case 'R':
      name = "F3";
      break;
    case 'S':
      name = "F4";
      break;
    case 'A':
      name = "Up";
      break;
    case 'B':
      name = "Down";
      break;
    case 'C':
      name = "Right";
      break;
    case 'D':
      name = "Left";
      break;
    case 'H':
      name = "Home";
      break;
    case 'F':
      name = "End";
      break;
    case 'M':
      return Key(0x1C0D, i + 1);  // keypad Enter
    default:
      return Ignore(i + 1);
  }
  return Key(WithMods(name, outer), i + 1);
}

// One UTF-8 character (a typed letter beyond ASCII) as its CP437 code, scan code 0.
Decoded Utf8Char(std::string_view b, bool more) {
  auto lead = static_cast<unsigned char>(b[0]);
  std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (n == 0) return Ignore(1);
  if (b.size() < n) return more ? NeedMore() : Ignore(b.size());
  char32_t cp = lead & (0x3F >> (n - 1));
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(b[k]);
    if ((c & 0xC0) != 0x80) return Ignore(k);
    cp = (cp << 6) | (c & 0x3F);
  }
  if (auto ch = cp437::FromUnicode(cp)) return Key(keys::ForChar(*ch), n);
  return Ignore(n);
}

// The byte after an ESC: a sequence introducer or a key pressed with Alt.
Decoded AfterEsc(std::string_view b, bool more) {
  if (b.size() < 2) return more ? NeedMore() : Key(0x011B, 1);
  char c = b[1];
  if (c == '[') return Csi(b, 1, more, {});
  if (c == 'O') return Ss3(b, 1, more, {});
  if (c == kEsc) {
    // ESC ESC: Alt with the sequence that follows, or Alt-Esc alone.
    if (b.size() < 3) return more ? NeedMore() : Key(0x0100, 2);
    if (b[2] == '[') {
      Decoded d = Csi(b.substr(1), 1, more, Mods{false, true, false});
      if (d.outcome == Outcome::NeedMore) return d;
      d.consumed += 1;
      return d;
    }
    if (b[2] == 'O') {
      Decoded d = Ss3(b.substr(1), 1, more, Mods{false, true, false});
      if (d.outcome == Outcome::NeedMore) return d;
      d.consumed += 1;
      return d;
    }
    return Key(0x0100, 2);
  }
  if (std::isalnum(static_cast<unsigned char>(c))) return Key(keys::Alt(c).value_or(0), 2);
  if (c == '-') return Key(0x8200, 2);
  if (c == '=') return Key(0x8300, 2);
  if (c == '\x7F' || c == '\b') return Key(0x0E00, 2);  // Alt-BkSp
  if (c == '\t') return Key(0xA500, 2);
  if (c == '\r') return Key(0x1C00, 2);  // Alt-Enter
  // Alt with another key has no BIOS word we use: pass the Esc on and let the rest follow.
  return Key(0x011B, 1);
}

}  // namespace

Decoded Decode(std::string_view b, bool more_may_follow) {
  if (b.empty()) return NeedMore();
  auto c = static_cast<unsigned char>(b[0]);
  if (c == 0x1B) return AfterEsc(b, more_may_follow);
  if (c == 0x7F) return Key(0x0E08, 1);  // the terminal's BkSp
  // Ctrl-\ stands for Ctrl-Break, which no terminal sends (Ctrl-C is DOS's Ctrl-C, 2E03h).
  if (c == kCtrlBackslash) return Key(kCtrlBreak, 1);
  if (c >= 0x80) return Utf8Char(b, more_may_follow);
  return Key(keys::ForChar(c), 1);
}

}  // namespace lb::platform::term_input
