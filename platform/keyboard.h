// The keyboard (interrupt 16h) and the DOS idle call (interrupt 28h). Keys come from a key
// script (LB_KEYS or a file named by LB_KEYS_FILE) or, without one, from the terminal.
// A scripted key is "pressed" only while the program waits for one: after a key has been
// read, the next shows up when the program idles or blocks, so type-ahead flushes eat nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lb::platform::keyboard {

using KeyWord = std::uint16_t;  // scan code << 8 | character; 0000h = Ctrl-Break

// The program waits for a key that cannot come: the script ran out, or there is neither a
// script nor a terminal. The run ends; what() says which.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool KeyAvailable();  // 16h/01h, does not consume
// 16h/01h with the key: the one waiting in the buffer, left there.
std::optional<KeyWord> PeekKey();
KeyWord ReadKey();  // 16h/00h, waits
void Idle();        // 28h: time passes, the terminal is redrawn, scripted keys arrive

// Mouse button events from the script ("Click"), for the mouse driver.
bool TakeMouseClick(int& col, int& row);

// Sets up the key source for a run (script from the environment, else the terminal).
void StartKeyboard();
// The end of a run: keys handed over by a parent run go back to it (see HandKeysToChild).
void StopKeyboard();
// True when keys come from a script, not from a terminal.
bool Scripted();

// A child program run on the same machine reads on in the script where this run stands and
// gives back the keys it did not read: HandKeysToChild adds to `env` (NAME=value strings) what
// the child needs; TakeKeysBack, after the child has ended, goes on with what it left. Without
// a script both do nothing.
void HandKeysToChild(std::vector<std::string>& env);
void TakeKeysBack();
// Tests: replace the script (key words, or script text in the key-script notation).
void SetScript(std::vector<KeyWord> keys);
void SetScriptText(std::string_view script);
// Script keys the program has not read yet (a pressed, unread key included).
std::size_t ScriptRemaining();
// Takes a script's next key without waiting, when `wanted` says so: the key a user has typed
// by now although the program has not waited for it (the interpreter's break key while a batch
// file loops). False, and nothing taken, when it is not wanted, when a click or a diskette
// change comes first, or without a script.
bool TakeScriptKeyIf(bool (*wanted)(KeyWord));

}  // namespace lb::platform::keyboard
