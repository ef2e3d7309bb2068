#include "platform/detail/key_words.h"

#include <array>
#include <cctype>
#include <string>

namespace lb::platform::keys {
namespace {

// US keyboard scan codes of the keys that type the characters 00h-7Fh (shifted characters
// share the scan code of their key). Control characters are Ctrl with the letter, except the
// ones that have keys of their own: 08h BkSp, 09h Tab, 0Ah Ctrl-Enter, 0Dh Enter, 1Bh Esc.
// clang-format off
constexpr std::array<std::uint8_t, 128> kScanOfChar = {
    // 00h Ctrl-2, then Ctrl-A .. Ctrl-O with the letters' scan codes
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x0E, 0x0F, 0x1C, 0x25, 0x26, 0x1C, 0x31, 0x18,
    // 10h Ctrl-P .. Ctrl-Z, Esc, Ctrl-\ Ctrl-] Ctrl-6 Ctrl--
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,
    // 20h  space ! " # $ % & ' ( ) * + , - . /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 30h  0-9 : ; < = > ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // 40h  @ A-O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // 50h  P-Z [ \ ] ^ _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    // 60h  ` a-o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // 70h  p-z { | } ~ 7Fh (Ctrl-BkSp)
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E,
};
// clang-format on
static_assert(kScanOfChar.size() == 128);
static_assert(kScanOfChar['X'] == 0x2D && kScanOfChar['\r'] == 0x1C && kScanOfChar[0x1B] == 0x01);

// Keys that type no character of their own, or that scripts name rather than quote. Words of
// the enhanced (101-key) keyboard BIOS.
constexpr std::array<NamedKey, 94> kNamedKeys = {{
    {"Enter", 0x1C0D},
    {"Esc", 0x011B},
    {"Tab", 0x0F09},
    {"Shift-Tab", 0x0F00},
    {"BkSp", 0x0E08},
    {"Space", 0x3920},
    {"Ctrl-Break", 0x0000},  // the kit's break handler hands this to readers
    {"Ctrl-Enter", 0x1C0A},
    {"Alt-Esc", 0x0100},
    {"Ctrl-2", 0x0300},
    {"Ctrl-6", 0x071E},
    {"Alt--", 0x8200},
    {"Alt-=", 0x8300},
    {"Ctrl-Tab", 0x9400},
    {"Alt-Tab", 0xA500},
    {"Alt-BkSp", 0x0E00},
    // cursor block: plain, Ctrl, Alt
    {"Up", 0x4800},
    {"Ctrl-Up", 0x8D00},
    {"Alt-Up", 0x9800},
    {"Down", 0x5000},
    {"Ctrl-Down", 0x9100},
    {"Alt-Down", 0xA000},
    {"Left", 0x4B00},
    {"Ctrl-Left", 0x7300},
    {"Alt-Left", 0x9B00},
    {"Right", 0x4D00},
    {"Ctrl-Right", 0x7400},
    {"Alt-Right", 0x9D00},
    {"Home", 0x4700},
    {"Ctrl-Home", 0x7700},
    {"Alt-Home", 0x9700},
    {"End", 0x4F00},
    {"Ctrl-End", 0x7500},
    {"Alt-End", 0x9F00},
    {"PgUp", 0x4900},
    {"Ctrl-PgUp", 0x8400},
    {"Alt-PgUp", 0x9900},
    {"PgDn", 0x5100},
    {"Ctrl-PgDn", 0x7600},
    {"Alt-PgDn", 0xA100},
    {"Ins", 0x5200},
    {"Ctrl-Ins", 0x9200},
    {"Alt-Ins", 0xA200},
    {"Del", 0x5300},
    {"Ctrl-Del", 0x9300},
    {"Alt-Del", 0xA300},
    // function keys: F1-F10 3Bh-44h, Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h; F11/F12 85h-8Ch
    {"F1", 0x3B00},
    {"F2", 0x3C00},
    {"F3", 0x3D00},
    {"F4", 0x3E00},
    {"F5", 0x3F00},
    {"F6", 0x4000},
    {"F7", 0x4100},
    {"F8", 0x4200},
    {"F9", 0x4300},
    {"F10", 0x4400},
    {"F11", 0x8500},
    {"F12", 0x8600},
    {"Shift-F1", 0x5400},
    {"Shift-F2", 0x5500},
    {"Shift-F3", 0x5600},
    {"Shift-F4", 0x5700},
    {"Shift-F5", 0x5800},
    {"Shift-F6", 0x5900},
    {"Shift-F7", 0x5A00},
    {"Shift-F8", 0x5B00},
    {"Shift-F9", 0x5C00},
    {"Shift-F10", 0x5D00},
    {"Shift-F11", 0x8700},
    {"Shift-F12", 0x8800},
    {"Ctrl-F1", 0x5E00},
    {"Ctrl-F2", 0x5F00},
    {"Ctrl-F3", 0x6000},
    {"Ctrl-F4", 0x6100},
    {"Ctrl-F5", 0x6200},
    {"Ctrl-F6", 0x6300},
    {"Ctrl-F7", 0x6400},
    {"Ctrl-F8", 0x6500},
    {"Ctrl-F9", 0x6600},
    {"Ctrl-F10", 0x6700},
    {"Ctrl-F11", 0x8900},
    {"Ctrl-F12", 0x8A00},
    {"Alt-F1", 0x6800},
    {"Alt-F2", 0x6900},
    {"Alt-F3", 0x6A00},
    {"Alt-F4", 0x6B00},
    {"Alt-F5", 0x6C00},
    {"Alt-F6", 0x6D00},
    {"Alt-F7", 0x6E00},
    {"Alt-F8", 0x6F00},
    {"Alt-F9", 0x7000},
    {"Alt-F10", 0x7100},
    {"Alt-F11", 0x8B00},
    {"Alt-F12", 0x8C00},
}};
static_assert(kNamedKeys.size() == 94);  // 46 single keys, 48 function keys

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<KeyWord> ByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameName(k.name, name)) return k.key;
  if (name.size() == 5 && SameName(name.substr(0, 4), "Alt-")) return Alt(name[4]);
  if (name.size() == 6 && SameName(name.substr(0, 5), "Ctrl-")) return Ctrl(name[5]);
  return std::nullopt;
}

KeyWord ForChar(std::uint8_t ch) {
  if (ch >= 0x80) return ch;
  return KeyWord(kScanOfChar[ch] << 8 | ch);
}

std::optional<KeyWord> Alt(char c) {
  auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return KeyWord(kScanOfChar[u] << 8);
  // Alt with the top-row digits: 78h (Alt-1) .. 80h (Alt-9), 81h (Alt-0)
  if (u >= '1' && u <= '9') return KeyWord((0x78 + (u - '1')) << 8);
  if (u == '0') return KeyWord(0x8100);
  return std::nullopt;
}

std::optional<KeyWord> Ctrl(char c) {
  auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return KeyWord(kScanOfChar[u] << 8 | (u - 'A' + 1));
  if (u == '2') return KeyWord(0x0300);
  if (u == '6') return KeyWord(0x071E);
  return std::nullopt;
}

std::span<const NamedKey> AllNamedKeys() {
  return kNamedKeys;
}

}  // namespace lb::platform::keys
