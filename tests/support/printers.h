// How the tests print the machine's small values when an expectation fails: a cell as its
// character and attribute, a far pointer as SSSS:OOOO, a key word by its key-script name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/detail/key_words.h"
#include "platform/memory.h"
#include "platform/video.h"

namespace lb::platform::video {

// 'A' 1Fh; a character outside printable ASCII as its code: CDh/1Fh.
inline void PrintTo(const Cell& cell, std::ostream* os) {
  char buf[16];
  if (cell.ch >= 0x20 && cell.ch < 0x7F)
    std::snprintf(buf, sizeof buf, "'%c' %02Xh", cell.ch, cell.attr);
  else
    std::snprintf(buf, sizeof buf, "%02Xh/%02Xh", cell.ch, cell.attr);
  *os << buf;
}

}  // namespace lb::platform::video

namespace lb::platform {

inline void PrintTo(const FarPtr& p, std::ostream* os) {
  *os << FormatFarPtr(p);
}

}  // namespace lb::platform

namespace lb::testing {

// A key word that prints as the key it is: EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D})
// fails with "Enter (1C0Dh)" on each side instead of two numbers.
struct KeyPress {
  platform::keys::KeyWord word = 0;
  friend bool operator==(KeyPress, KeyPress) = default;
};

inline std::string KeyName(platform::keys::KeyWord word) {
  for (const platform::keys::NamedKey& k : platform::keys::AllNamedKeys())
    if (k.key == word) return std::string(k.name);
  const auto ch = std::uint8_t(word & 0xFF);
  if (ch >= 0x20 && ch < 0x7F && platform::keys::ForChar(ch) == word)
    return std::string("\"") + char(ch) + "\"";
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (platform::keys::Alt(c) == word) return std::string("Alt-") + c;
    if (platform::keys::Ctrl(c) == word) return std::string("Ctrl-") + c;
  }
  for (char c = '0'; c <= '9'; ++c)
    if (platform::keys::Alt(c) == word) return std::string("Alt-") + c;
  return "key";
}

inline void PrintTo(KeyPress k, std::ostream* os) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04Xh", k.word);
  *os << KeyName(k.word) << " (" << hex << ")";
}

}  // namespace lb::testing
