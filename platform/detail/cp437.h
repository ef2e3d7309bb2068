// Code page 437, the PC's character set, as Unicode. Video memory keeps CP437 bytes; they are
// turned into UTF-8 only at the output edge (terminal, printed rows, snapshots).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lb::platform::cp437 {

// The code point shown for a CP437 byte. 00h shows as a blank; 01h-1Fh and 7Fh are the PC's
// glyphs (smileys, arrows, house), not control characters.
char32_t ToUnicode(std::uint8_t b);
// The same as UTF-8 (one to three bytes).
std::string_view ToUtf8(std::uint8_t b);
// A CP437 string as UTF-8.
std::string StringToUtf8(std::string_view cp437);
// The CP437 byte for a code point, from the same table; nullopt when the code page has none.
std::optional<std::uint8_t> FromUnicode(char32_t cp);

}  // namespace lb::platform::cp437
