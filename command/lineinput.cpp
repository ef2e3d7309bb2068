#include "command/lineinput.h"

#include "command/messages.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "runtime/textfile.h"

namespace lb::command::input {

namespace {

namespace keyboard = platform::keyboard;

constexpr keyboard::KeyWord kCtrlBreak = 0x0000;
constexpr char kCtrlC = 0x03;
constexpr char kEsc = 0x1B;

bool IsBreak(keyboard::KeyWord k) {
  return k == kCtrlBreak || (k & 0xFF) == kCtrlC;
}

// Lines, not keys, come from standard input when nothing else can give keys.
bool LinesFromStandardInput() {
  return !keyboard::Scripted() && !platform::display::Active();
}

}  // namespace

TypedLine ReadCommandLine() {
  TypedLine typed;
  if (LinesFromStandardInput()) {
    if (!platform::console::ReadStandardInputLine(typed.text)) {
      typed.end = LineEnd::EndOfInput;
      return typed;
    }
    if (typed.text.size() > kMaxLine) typed.text.resize(kMaxLine);
    runtime::WriteLn(typed.text);  // shown as if typed
    return typed;
  }
  try {
    for (;;) {
      keyboard::KeyWord k = keyboard::ReadKey();
      char ch = char(k & 0xFF);
      if (IsBreak(k)) {
        runtime::WriteLn(msg::kBreak);
        typed.text.clear();
        typed.end = LineEnd::Broken;
        return typed;
      }
      if (ch == '\r') {
        runtime::WriteLn();
        return typed;
      }
      if (ch == '\b') {
        if (!typed.text.empty()) {
          typed.text.pop_back();
          runtime::Write("\b \b");
        }
      } else if (ch == kEsc) {
        runtime::WriteLn("\\");
        typed.text.clear();
      } else if (static_cast<unsigned char>(ch) >= 0x20 && typed.text.size() < kMaxLine) {
        typed.text += ch;
        runtime::Write(std::string(1, ch));
      }
      // Extended keys and other control keys edit nothing.
    }
  } catch (const keyboard::ScriptExhausted&) {
    typed.end = LineEnd::EndOfInput;
    return typed;
  }
}

bool TakeBreak(bool looping) {
  // Keys typed at a terminal are there at once; a script's keys come only while the program
  // waits for one, so a script's Ctrl-Break is read at the prompt, PAUSE or the Y/N question,
  // or once the batch file goes round a loop.
  auto k = keyboard::PeekKey();
  if (!k) return looping && keyboard::TakeScriptKeyIf(IsBreak);
  if (!IsBreak(*k)) return false;
  keyboard::ReadKey();
  return true;
}

bool WaitForKey() {
  return IsBreak(keyboard::ReadKey());
}

bool AskTerminateBatch() {
  runtime::Write(msg::kTerminateBatch);
  for (;;) {
    char ch = char(keyboard::ReadKey() & 0xFF);
    if (ch == 'y' || ch == 'Y' || ch == 'n' || ch == 'N') {
      runtime::WriteLn(std::string(1, char(ch & ~0x20)));
      return ch == 'y' || ch == 'Y';
    }
  }
}

}  // namespace lb::command::input
