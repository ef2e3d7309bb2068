// Stored texts: the scrambled form (128 added to every code) and hexadecimal digit pairs.
#pragma once

#include <string>
#include <string_view>

#include "kit/module_state.h"

namespace lb::common {

// The module's state with its start values; `scramble_state = ScrambleState{}` puts them back.
struct ScrambleState {
  // Makes the next ScrambleText or UnscrambleText transform even a text already in the wanted
  // form; cleared by every call that transforms.
  bool ForceScramble = false;
};
inline kit::ModuleState<ScrambleState> scramble_state;

// Both directions return a text unchanged when it already has the wanted form, so a caller
// may pass either form.
std::string ScrambleText(std::string_view s);
std::string UnscrambleText(std::string_view s);

// The character whose code is the hexadecimal number s; a blank for an empty or bad number.
char HexByte(std::string_view s);
// Two hexadecimal digits a character; "2A" and "0C" give blanks, an odd last digit is dropped.
std::string HexToText(std::string_view s);

}  // namespace lb::common
