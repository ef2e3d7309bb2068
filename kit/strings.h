// String utilities of the kit: trimming, case, words, padding, numbers and hex text. Texts are
// code-page-437 bytes held in std::string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lb::kit {

// Removes leading and trailing characters of code 32 or less.
std::string StripBoth(std::string_view s);

// a-z become A-Z; the code-page-437 small letters that have a capital in the code page become
// that capital (81h -> 9Ah, 82h -> 90h, 84h -> 8Eh, 86h -> 8Fh, 87h -> 80h, 91h -> 92h,
// 94h -> 99h, A4h -> A5h). Other bytes stay.
char UpperChar(char c);
std::string UpperString(std::string_view s);
// A-Z become a-z; nothing else changes.
char LowerChar(char c);

// A word is a maximal run of characters outside `delims`; empty runs do not count.
int CountWords(std::string_view s, std::string_view delims);
// Word n (from 1), or "" when there are fewer words.
std::string NthWord(int n, std::string_view s, std::string_view delims);

// Pads with blanks to `width`; a longer text stays whole.
std::string BlankPadRight(std::string_view s, int width);
std::string BlankPadLeft(std::string_view s, int width);
// (width - length) div 2 blanks on the left, the rest on the right; a longer text stays whole.
std::string CenterInField(std::string_view s, int width);
std::string RepeatChar(char c, int count);

// Decimal text of a signed value.
std::string FormatLong(long value);
// Decimal digits with an optional leading sign, nothing else (no blanks); false when the text
// is not such a number or does not fit into 32 bits signed.
bool ParseInteger(std::string_view text, long& value);
// Exact byte equality.
bool CompareStringsBytewise(std::string_view a, std::string_view b);

// Upper-case hex digits: two for a byte, four for a word.
std::string HexByte(std::uint8_t value);
std::string HexWord(std::uint16_t value);

}  // namespace lb::kit
