// Proper case: the word-capitalising conversion that every closing line passes through, with
// its one-call quoted mode and its word delimiters.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"

namespace lb::common {

using CharSet = std::bitset<256>;

// Every code but the letters, the digits, the apostrophe and the double quote.
CharSet DefaultWordDelims();

// The settings with their start values; `proper_case_state = ProperCaseState{}` puts them back.
struct ProperCaseState {
  bool QuotedProperCase = false;
  CharSet WordDelims = DefaultWordDelims();
};
inline kit::ModuleState<ProperCaseState> proper_case_state;

void SetQuotedProperCase(bool flag);
// Mode 0 adds the characters to WordDelims, mode 1 removes them.
void AdjustWordDelims(std::uint8_t mode, const CharSet& chars);

std::string ProperCase(std::string_view s);

}  // namespace lb::common
