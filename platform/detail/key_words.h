// The PC keyboard's key words (interrupt 16h: scan code << 8 | character), shared by the key
// script parser and the terminal decoder so both give the same word for the same key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lb::platform::keys {

using KeyWord = std::uint16_t;

struct NamedKey {
  std::string_view name;  // as written in key scripts, e.g. "Shift-F1"
  KeyWord key;
};

// Key names that are not a single typed character; case does not matter. Alt- and Ctrl- with
// a letter or digit are found too.
std::optional<KeyWord> ByName(std::string_view name);

// The key word a US keyboard gives for a typed character (00h-7Fh: with its scan code; 80h and
// above, entered as Alt plus keypad digits: scan code 0).
KeyWord ForChar(std::uint8_t ch);

// Alt with a letter or digit (character 0), Ctrl with a letter (character 01h-1Ah).
std::optional<KeyWord> Alt(char c);
std::optional<KeyWord> Ctrl(char c);

// Every named key, for the help text and for tests.
std::span<const NamedKey> AllNamedKeys();

}  // namespace lb::platform::keys
