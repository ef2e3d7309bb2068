#include "common/scramble.h"

#include <cstdint>

namespace lb::common {

namespace {

// The module's own names for its state.
bool& ForceScramble = scramble_state.ForceScramble;

constexpr std::size_t kMaxText = 255;

bool InScrambledSet(std::uint8_t c) {
  return c >= 128;
}
bool InPlainSet(std::uint8_t c) {
  return c >= 1 && c <= 128;
}
bool InPlainMiddleSet(std::uint8_t c) {
  return InPlainSet(c) || c == 132 || c == 137 || c == 225 || c == 231;
}

// Only the first, last and middle characters decide the form; a one-character text is tested
// with a blank appended.
struct Probe {
  std::uint8_t first, middle, last;
};
Probe ProbeOf(std::string_view s) {
  std::string w(s);
  if (w.size() == 1) w.push_back(' ');
  std::size_t len = w.size();
  std::size_t mid = len / 2;  // 1-based position
  return {std::uint8_t(w[0]), std::uint8_t(w[mid - 1]), std::uint8_t(w[len - 1])};
}

std::string Flip(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, kMaxText)) out.push_back(char(std::uint8_t(std::uint8_t(c) + 128)));
  ForceScramble = false;
  return out;
}

}  // namespace

std::string ScrambleText(std::string_view s) {
  if (s.empty()) return {};
  Probe p = ProbeOf(s);
  bool scrambled = InScrambledSet(p.first) && InScrambledSet(p.middle) && InScrambledSet(p.last);
  if (scrambled && !ForceScramble) return std::string(s.substr(0, kMaxText));
  return Flip(s);
}

std::string UnscrambleText(std::string_view s) {
  if (s.empty()) return {};
  Probe p = ProbeOf(s);
  bool plain = InPlainSet(p.first) && InPlainMiddleSet(p.middle) && InPlainSet(p.last);
  if (plain && !ForceScramble) return std::string(s.substr(0, kMaxText));
  return Flip(s);
}

char HexByte(std::string_view s) {
  if (s.empty()) return ' ';
  unsigned long value = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return ' ';
    }
    value = (value << 4) | unsigned(digit);
  }
  return char(std::uint8_t(value & 0xFF));
}

std::string HexToText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i + 1 < s.size() && out.size() < kMaxText; i += 2) {
    std::string_view pair = s.substr(i, 2);
    out.push_back(pair == "2A" || pair == "0C" ? ' ' : HexByte(pair));
  }
  return out;
}

}  // namespace lb::common
