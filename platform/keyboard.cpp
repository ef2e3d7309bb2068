#include "platform/keyboard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>

#include "platform/clock.h"
#include "platform/diskettes.h"
#include "platform/display.h"
#include "platform/guest.h"
#include "platform/handover.h"
#include "platform/keyscript.h"
#include "platform/machine.h"

namespace lb::platform::keyboard {
namespace {

// Time one idle call stands for: a BIOS timer tick.
constexpr unsigned kIdleMs = 55;
// How long an idle call waits for the terminal, so a polling loop does not spin.
constexpr int kIdlePollMs = 50;
// How long a wait for a key at a terminal blocks before it looks again for a change handed
// over from another terminal (lbdos floppy, lbdos set lpt1), which is then made at once.
constexpr int kKeyWaitPollMs = 100;

struct State {
  bool scripted = false;  // else keys come from the terminal, when there is one
  std::vector<keyscript::Item> script;
  std::size_t next = 0;            // the script item to press next
  std::optional<KeyWord> pressed;  // in the buffer, not read yet
  std::deque<std::pair<int, int>> clicks;
  bool wait_shown = false;  // the snapshot of the current wait was taken
  int parent_fd = -1;       // keys handed over by the parent run, given back at the end
  int child_fd = -1;        // keys handed to a child run, read back after it
};
State state;

// A child run finds the keys its parent hands over in this descriptor, as script text, and
// leaves there the ones it did not read.
constexpr const char* kHandoverVariable = "LB_KEYS_FD";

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

// What the user does to a floppy drive before pressing the next key.
void ChangeDiskette(const keyscript::DisketteChange& change) {
  try {
    if (change.insert) {
      InsertDiskette(change.drive, {.label = change.label});
    } else {
      EjectDiskette(change.drive);
    }
  } catch (const MachineError& e) {
    throw ScriptExhausted(std::string("the key script can't go on: ") + e.what());
  }
}

// Presses the next scripted key, reaching the clicks and diskette changes before it. False
// when none is left.
bool PressFromScript() {
  while (state.next < state.script.size()) {
    const keyscript::Item& item = state.script[state.next++];
    if (item.diskette) {
      ChangeDiskette(*item.diskette);
      continue;
    }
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
  // What the user does to the floppy drives and the printer (lbdos floppy, lbdos set lpt1)
  // while the program waits.
  TakeHandedChanges();
  if (auto k = display::ReadTerminalKey(terminal_ms)) {
    SetPressed(*k);
    return true;
  }
  return false;
}

// Everything the program has not read yet, in order: clicks already reached, the pressed key,
// then the rest of the script.
std::vector<keyscript::Item> Unread() {
  std::vector<keyscript::Item> items;
  for (const auto& [col, row] : state.clicks) items.push_back(keyscript::Item{0, true, col, row});
  if (state.pressed) items.push_back(keyscript::Item{*state.pressed});
  items.insert(items.end(), state.script.begin() + std::ptrdiff_t(state.next), state.script.end());
  return items;
}

bool WriteWholeAt0(int fd, const std::string& text) {
  if (::ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += std::size_t(w);
  }
  return true;
}

std::string ReadWholeFrom0(int fd) {
  std::string text;
  char buf[4096];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, std::size_t(n));
    at += n;
  }
  return text;
}

// Keeps the clicks, the pressed key and the rest of the script as the script to go on with.
void ContinueWith(std::vector<keyscript::Item> items) {
  state.script = std::move(items);
  state.next = 0;
  state.clicks.clear();
  SetPressed(std::nullopt);
  state.wait_shown = false;
}

}  // namespace

std::optional<KeyWord> PeekKey() {
  if (!KeyAvailable()) return std::nullopt;
  return state.pressed;
}

bool Scripted() {
  return state.scripted;
}

void HandKeysToChild(std::vector<std::string>& env) {
  if (!state.scripted) return;
  int fd = ::memfd_create("lb-keys", 0);  // inherited by the child
  if (fd < 0 || !WriteWholeAt0(fd, keyscript::Format(Unread()))) {
    if (fd >= 0) ::close(fd);
    return;  // the child starts the script afresh, as it did before handovers
  }
  state.child_fd = fd;
  env.push_back(std::string(kHandoverVariable) + "=" + std::to_string(fd));
}

void TakeKeysBack() {
  if (state.child_fd < 0) return;
  std::string text = ReadWholeFrom0(state.child_fd);
  ::close(state.child_fd);
  state.child_fd = -1;
  try {
    ContinueWith(keyscript::Parse(text));
  } catch (const std::invalid_argument&) {
    ContinueWith({});  // what came back is not a script: nothing is left
  }
}

bool KeyAvailable() {
  if (state.pressed) return true;
  // A terminal's keys are there as soon as they are typed; scripted ones wait for a wait.
  if (!state.scripted && display::Active()) {
    if (auto k = display::ReadTerminalKey(0)) SetPressed(*k);
  }
  return state.pressed.has_value();
}

KeyWord ReadKey() {
  while (!WaitStep(kKeyWaitPollMs)) display::Present();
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
  if (const char* fd_text = std::getenv(kHandoverVariable)) {
    char* end = nullptr;
    long fd = std::strtol(fd_text, &end, 10);
    if (end && *end == '\0' && fd > 2 && ::fcntl(int(fd), F_GETFD) >= 0) {
      std::string text = ReadWholeFrom0(int(fd));
      SetScriptText(text);
      ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);  // this run's own children get their own
      state.parent_fd = int(fd);
      return;
    }
  }
  if (const char* text = std::getenv("LB_KEYS")) {
    SetScriptText(text);
  } else if (const char* file = std::getenv("LB_KEYS_FILE")) {
    SetScriptText(keyscript::ReadScriptFile(file));
  }
}

void StopKeyboard() {
  if (state.parent_fd < 0) return;
  WriteWholeAt0(state.parent_fd, keyscript::Format(Unread()));
  ::close(state.parent_fd);
  state.parent_fd = -1;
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

bool TakeScriptKeyIf(bool (*wanted)(KeyWord)) {
  if (!state.scripted || state.pressed || !state.clicks.empty()) return false;
  if (state.next >= state.script.size()) return false;
  const keyscript::Item& item = state.script[state.next];
  if (item.diskette || item.click || !wanted(item.key)) return false;
  ++state.next;
  return true;
}

std::size_t ScriptRemaining() {
  std::size_t n = state.pressed ? 1 : 0;
  for (std::size_t i = state.next; i < state.script.size(); ++i)
    if (!state.script[i].click) ++n;
  return n;
}

}  // namespace lb::platform::keyboard
