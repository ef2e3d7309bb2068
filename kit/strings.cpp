/*
 * Works on byte strings without keeping state: results come back by value, and ParseInteger alone
 * also writes through a reference. Upper case goes byte by byte, first by ASCII arithmetic and
 * then through a small table. CountWords and NthWord share one delimiter test, so they agree on
 * where words begin and the word numbers from 1 to CountWords all exist.
 */
#include "kit/strings.h"

#include <array>
#include <limits>

namespace lb::kit {

namespace {

// Small letters of code page 437 that have a capital in the code page.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kCp437Capitals{{
    {0x81, 0x9A},  // u umlaut
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a umlaut
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o umlaut
    {0xA4, 0xA5},  // n tilde
}};

bool IsDelim(char c, std::string_view delims) {
  return delims.find(c) != std::string_view::npos;
}

}  // namespace

std::string StripBoth(std::string_view s) {
  // The text kept is s[b] to s[e - 1]. Bytes are compared unsigned, since a signed char would make
  // codes from 80h up negative and strip them as blanks. For blanks alone b meets e and the result
  // is empty.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<std::uint8_t>(s[b]) <= 32) ++b;
  while (e > b && static_cast<std::uint8_t>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

char UpperChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  const auto u = static_cast<std::uint8_t>(c);
  for (const auto& [small, capital] : kCp437Capitals) {
    if (u == small) return static_cast<char>(capital);
  }
  return c;
}

std::string UpperString(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int CountWords(std::string_view s, std::string_view delims) {
  int n = 0;
  bool in_word = false;
  for (char c : s) {
    const bool d = IsDelim(c, delims);
    if (!d && !in_word) ++n;
    in_word = !d;
  }
  return n;
}

std::string NthWord(int n, std::string_view s, std::string_view delims) {
  int k = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsDelim(s[i], delims)) ++i;
    if (i == s.size()) break;
    std::size_t j = i;
    while (j < s.size() && !IsDelim(s[j], delims)) ++j;
    // k is at least 1 here, so an n of 0 or less matches no word and gives an empty text.
    if (++k == n) return std::string(s.substr(i, j - i));
    i = j;
  }
  return {};
}

std::string BlankPadRight(std::string_view s, int width) {
  std::string out(s);
  // Comparing as signed lets a negative width leave the text whole and keeps the subtraction from
  // wrapping.
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

std::string BlankPadLeft(std::string_view s, int width) {
  if (static_cast<int>(s.size()) >= width) return std::string(s);
  return std::string(width - s.size(), ' ') + std::string(s);
}

std::string CenterInField(std::string_view s, int width) {
  const int len = static_cast<int>(s.size());
  if (len >= width) return std::string(s);
  // An odd spare blank goes right: 3 characters in width 8 leave 5 spare, 2 left and 3 right.
  const int left = (width - len) / 2;
  return std::string(left, ' ') + std::string(s) + std::string(width - len - left, ' ');
}

std::string RepeatChar(char c, int count) {
  return count > 0 ? std::string(count, c) : std::string();
}

std::string FormatLong(long value) {
  return std::to_string(value);
}

bool ParseInteger(std::string_view text, long& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping here keeps v from overflowing however many digits follow. The bound is one above
    // the largest 32-bit value so that -2147483648 gets through; a positive 2147483648 fails the
    // range test below.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
    return false;
  value = static_cast<long>(v);
  return true;
}

bool CompareStringsBytewise(std::string_view a, std::string_view b) {
  return a == b;
}

std::string HexByte(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0xF]};
}

std::string HexWord(std::uint16_t value) {
  return HexByte(static_cast<std::uint8_t>(value >> 8)) +
         HexByte(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace lb::kit
