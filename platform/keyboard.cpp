#include "platform/keyboard.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/guest.h"
#include "platform/keyscript.h"
#include "platform/machine.h"

namespace lb::platform::keyboard {
namespace {

// Time one idle call stands for: a BIOS timer tick.
constexpr unsigned kIdleMs = 55;
// How long an idle call waits for the terminal, so a polling loop does not spin.
constexpr int kIdlePollMs = 50;

struct State {
  bool scripted = false;  // else keys come from the terminal, when there is one
  std::vector<keyscript::Item> script;
  std::size_t next = 0;            // the script item to press next
  std::optional<KeyWord> pressed;  // in the buffer, not read yet
  std::deque<std::pair<int, int>> clicks;
  bool wait_shown = false;  // the snapshot of the current wait was taken
};
State state;

// Keeps the BIOS keyboard buffer at 0040:001E in step: the pressed key, or empty.
void MirrorBiosBuffer() {
  BiosData& b = mem().At<BiosData>(kBiosDataSeg);
  constexpr std::uint16_t kStart = offsetof(BiosData, kbd_buffer);
  b.kbd_head = kStart;
  b.kbd_tail = kStart;
  if (state.pressed) {
    b.kbd_buffer[0] = *state.pressed;
    b.kbd_tail = kStart + 2;
  }
}

void SetPressed(std::optional<KeyWord> k) {
  state.pressed = k;
  MirrorBiosBuffer();
}

// The program starts waiting for a key it has not got: the moment a snapshot shows.
void BeginWait() {
  if (state.wait_shown) return;
  state.wait_shown = true;
  display::Present();
  display::Snapshot();
}

[[noreturn]] void Exhausted() {
  if (state.scripted)
    throw ScriptExhausted("the key script is used up while the program waits for a key");
  throw ScriptExhausted(
      "no key script and no terminal to read a key from while the program waits for one "
      "(--keys, LB_KEYS or LB_KEYS_FILE give keys; keys come from a terminal when standard "
      "input and output are both one)");
}

// Presses the next scripted key, reaching the clicks before it. False when none is left.
bool PressFromScript() {
  while (state.next < state.script.size()) {
    const keyscript::Item& item = state.script[state.next++];
    if (item.click) {
      state.clicks.emplace_back(item.col, item.row);
      continue;
    }
    SetPressed(item.key);
    return true;
  }
  return false;
}

// One step of waiting; true when a key is pressed now. Throws when none can come.
bool WaitStep(int terminal_ms) {
  if (state.pressed) return true;
  BeginWait();
  if (state.scripted) {
    if (PressFromScript()) return true;
    Exhausted();
  }
  if (!display::Active()) Exhausted();
  if (auto k = display::ReadTerminalKey(terminal_ms)) {
    SetPressed(*k);
    return true;
  }
  return false;
}

}  // namespace

bool KeyAvailable() {
  if (state.pressed) return true;
  // A terminal's keys are there as soon as they are typed; scripted ones wait for a wait.
  if (!state.scripted && display::Active()) {
    if (auto k = display::ReadTerminalKey(0)) SetPressed(*k);
  }
  return state.pressed.has_value();
}

KeyWord ReadKey() {
  while (!WaitStep(1000)) display::Present();
  KeyWord k = *state.pressed;
  SetPressed(std::nullopt);
  state.wait_shown = false;
  return k;
}

void Idle() {
  clock::Advance(kIdleMs);
  display::Present();
  WaitStep(kIdlePollMs);
}

bool TakeMouseClick(int& col, int& row) {
  if (state.clicks.empty()) return false;
  col = state.clicks.front().first;
  row = state.clicks.front().second;
  state.clicks.pop_front();
  return true;
}

void StartKeyboard() {
  state = State{};
  MirrorBiosBuffer();
  if (const char* text = std::getenv("LB_KEYS")) {
    SetScriptText(text);
  } else if (const char* file = std::getenv("LB_KEYS_FILE")) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read the key script file ") + file);
    std::ostringstream content;
    content << in.rdbuf();
    SetScriptText(content.str());
  }
}

void SetScript(std::vector<KeyWord> keys) {
  std::vector<keyscript::Item> items;
  for (KeyWord k : keys) items.push_back(keyscript::Item{k});
  state = State{};
  state.scripted = true;
  state.script = std::move(items);
  MirrorBiosBuffer();
}

void SetScriptText(std::string_view script) {
  auto items = keyscript::Parse(script);
  state = State{};
  state.scripted = true;
  state.script = std::move(items);
  MirrorBiosBuffer();
}

std::size_t ScriptRemaining() {
  std::size_t n = state.pressed ? 1 : 0;
  for (std::size_t i = state.next; i < state.script.size(); ++i)
    if (!state.script[i].click) ++n;
  return n;
}

}  // namespace lb::platform::keyboard
