// The prompt: PROMPT's text with its $ codes worked out.
#pragma once

#include <string>
#include <string_view>

namespace lb::command {

// Shown when the environment has no PROMPT.
inline constexpr const char* kDefaultPrompt = "$P$G";

// $P drive and directory, $N drive, $G > $L < $B | $Q = $$ $, $T time, $D date, $V version,
// $_ a line end, $E Esc, $H a backspace that erases; other characters as they stand, and a $ before
// any other character is dropped with it.
std::string ExpandPrompt(std::string_view text);

// "DOS Version 6.22", from the machine's version.
std::string VersionText();

// The current drive and directory, "C:\LB".
std::string CurrentDirectoryText();

}  // namespace lb::command
