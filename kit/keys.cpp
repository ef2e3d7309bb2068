#include "kit/keys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kit/mouse.h"
#include "kit/screen.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "runtime/system.h"

namespace lb::kit {

namespace keyboard = platform::keyboard;

namespace {

bool Matches(const KeyBinding& b, std::span<const KeyWord> seq) {
  return seq.size() == b.length && std::equal(seq.begin(), seq.end(), b.keys.begin());
}
bool StartsWith(const KeyBinding& b, std::span<const KeyWord> seq) {
  return seq.size() <= b.length && std::equal(seq.begin(), seq.end(), b.keys.begin());
}

KeyTable& TableOf(KeyUnit unit) {
  return keyboard_unit.KeyTables[std::size_t(unit)];
}

struct DefaultBinding {
  KeyWord key;
  Command command;
};

constexpr DefaultBinding kMenuDefaults[] = {
    {keys::Up, cmd::Up},
    {keys::Down, cmd::Down},
    {keys::Home, cmd::First},
    {keys::End, cmd::Last},
    {keys::Enter, cmd::MenuChosen},
    {keys::Esc, cmd::MenuEscaped},
    {keys::CtrlBreak, cmd::MenuEscaped},
};
constexpr DefaultBinding kPickDefaults[] = {
    {keys::Up, cmd::Up},
    {keys::Down, cmd::Down},
    {keys::Left, cmd::CharLeft},
    {keys::Right, cmd::CharRight},
    {keys::PgUp, cmd::PageUp},
    {keys::PgDn, cmd::PageDown},
    {keys::Home, cmd::First},
    {keys::End, cmd::Last},
    {keys::Enter, cmd::PickPicked},
    {keys::Esc, cmd::PickEscaped},
    {keys::CtrlBreak, cmd::PickEscaped},
};
constexpr DefaultBinding kEditDefaults[] = {
    {keys::Left, cmd::CharLeft},         {keys::Right, cmd::CharRight},
    {keys::Home, cmd::LineStart},        {keys::End, cmd::LineEnd},
    {keys::BackSpace, cmd::BackSpace},   {keys::Del, cmd::DeleteChar},
    {keys::Ins, cmd::ToggleInsert},      {keys::CtrlLeft, cmd::WordLeft},
    {keys::CtrlRight, cmd::WordRight},   {keys::CtrlEnd, cmd::DeleteToEnd},
    {keys::Enter, cmd::EditAccept},      {keys::Esc, cmd::EditAbandon},
    {keys::CtrlBreak, cmd::EditAbandon},
};
constexpr DefaultBinding kEntryDefaults[] = {
    {keys::Left, cmd::CharLeft},          {keys::Right, cmd::CharRight},
    {keys::Home, cmd::LineStart},         {keys::End, cmd::LineEnd},
    {keys::BackSpace, cmd::BackSpace},    {keys::Del, cmd::DeleteChar},
    {keys::Ins, cmd::ToggleInsert},       {keys::CtrlLeft, cmd::WordLeft},
    {keys::CtrlRight, cmd::WordRight},    {keys::CtrlEnd, cmd::DeleteToEnd},
    {keys::Down, cmd::NextField},         {keys::Tab, cmd::NextField},
    {keys::Enter, cmd::NextField},        {keys::Up, cmd::PrevField},
    {keys::ShiftTab, cmd::PrevField},     {keys::Esc, cmd::EntryAbandon},
    {keys::CtrlBreak, cmd::EntryAbandon},
};

constexpr bool EachKeyOnce(std::span<const DefaultBinding> defaults) {
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (defaults[j].key == defaults[i].key) return false;
    }
  }
  return true;
}
static_assert(EachKeyOnce(kMenuDefaults) && EachKeyOnce(kPickDefaults) &&
              EachKeyOnce(kEditDefaults) && EachKeyOnce(kEntryDefaults));

// Each unit's own bindings, as binding their keys one by one in the order above makes them,
// made once by the compiler: a start puts them back by a copy.
constexpr KeyTable DefaultTable(std::span<const DefaultBinding> defaults) {
  KeyTable t;
  for (const DefaultBinding& d : defaults) {
    KeyBinding& b = t.bindings[t.used++];
    b.keys[0] = d.key;
    b.length = 1;
    b.command = d.command;
  }
  return t;
}

constexpr std::array<KeyTable, kKeyUnits> kDefaultTables = [] {
  std::array<KeyTable, kKeyUnits> tables{};
  tables[std::size_t(KeyUnit::Menu)] = DefaultTable(kMenuDefaults);
  tables[std::size_t(KeyUnit::Pick)] = DefaultTable(kPickDefaults);
  tables[std::size_t(KeyUnit::Edit)] = DefaultTable(kEditDefaults);
  tables[std::size_t(KeyUnit::Entry)] = DefaultTable(kEntryDefaults);
  return tables;
}();

// The exit code of a run ended by Ctrl-Break.
constexpr std::uint16_t kBreakExit = 255;

// Ctrl-Break with the kit's break check on ends the program, as Ctrl-C does under DOS.
KeyWord CheckBreak(KeyWord k) {
  if (k == keys::CtrlBreak && BreakCheckFlag) runtime::EndProgram(kBreakExit);
  return k;
}

KeyWord WaitRawKey() {
  while (!keyboard::KeyAvailable()) keyboard::Idle();
  return CheckBreak(keyboard::ReadKey());
}

}  // namespace

bool KeyIsWaiting() {
  return keyboard_unit.PendingScan.has_value() || keyboard::KeyAvailable();
}

KeyWord WaitKeyWord() {
  keyboard_unit.PendingScan.reset();
  return WaitRawKey();
}

std::uint8_t ReadCharKey() {
  if (keyboard_unit.PendingScan) {
    const std::uint8_t scan = *keyboard_unit.PendingScan;
    keyboard_unit.PendingScan.reset();
    return scan;
  }
  const KeyWord k = WaitRawKey();
  const std::uint8_t ch = keys::CharOf(k);
  if (ch == 0) keyboard_unit.PendingScan = keys::ScanOf(k);
  return ch;
}

KeyWord WaitKeyOrButton() {
  if (keyboard_unit.PendingScan) {
    const KeyWord k = KeyWord(*keyboard_unit.PendingScan << 8);
    keyboard_unit.PendingScan.reset();
    return k;
  }
  // Button events are not enabled by any caller, so presses are read and dropped.
  int col = 0, row = 0;
  while (!keyboard::KeyAvailable()) {
    while (MousePresent && platform::mouse::ButtonPressed(col, row)) {
    }
    keyboard::Idle();
  }
  return CheckBreak(keyboard::ReadKey());
}

bool BindKeySequence(KeyUnit unit, std::span<const KeyWord> seq, Command c) {
  if (seq.empty() || seq.size() > kMaxKeySequence) return false;
  KeyTable& t = TableOf(unit);
  for (std::size_t i = 0; i < t.used; ++i) {
    if (!Matches(t.bindings[i], seq)) continue;
    if (c == cmd::None) {
      std::move(t.bindings.begin() + long(i) + 1, t.bindings.begin() + long(t.used),
                t.bindings.begin() + long(i));
      --t.used;
    } else {
      t.bindings[i].command = c;
    }
    return true;
  }
  if (c == cmd::None || t.used == kKeyTableRoom) return false;
  KeyBinding& b = t.bindings[t.used++];
  std::copy(seq.begin(), seq.end(), b.keys.begin());
  b.length = seq.size();
  b.command = c;
  return true;
}

bool BindKeySequence(KeyUnit unit, std::initializer_list<KeyWord> seq, Command c) {
  return BindKeySequence(unit, std::span<const KeyWord>(seq.begin(), seq.size()), c);
}

bool BindEntryKey(KeyWord k, Command c) {
  return BindKeySequence(KeyUnit::Entry, {k}, c);
}
bool BindPickKey(KeyWord k, Command c) {
  return BindKeySequence(KeyUnit::Pick, {k}, c);
}
bool BindEditKey(KeyWord k, Command c) {
  return BindKeySequence(KeyUnit::Edit, {k}, c);
}

Command BoundCommand(KeyUnit unit, KeyWord k) {
  const KeyTable& t = TableOf(unit);
  const KeyWord seq[] = {k};
  for (std::size_t i = 0; i < t.used; ++i) {
    if (Matches(t.bindings[i], seq)) return t.bindings[i].command;
  }
  return cmd::None;
}

std::size_t KeyTableFreeRoom(KeyUnit unit) {
  return kKeyTableRoom - TableOf(unit).used;
}

void ResetKeyTables() {
  keyboard_unit.KeyTables = kDefaultTables;
}

Command ReadCommand(KeyUnit unit, KeyReader reader, KeyWord& key) {
  const KeyTable& t = TableOf(unit);
  std::array<KeyWord, kMaxKeySequence> seq{};
  std::size_t n = 0;
  Command best = cmd::None;  // the longest bound sequence typed so far
  while (true) {
    key = reader();
    seq[n++] = key;
    const std::span<const KeyWord> typed(seq.data(), n);
    bool longer = false;
    for (std::size_t i = 0; i < t.used; ++i) {
      const KeyBinding& b = t.bindings[i];
      if (Matches(b, typed)) {
        best = b.command;
      } else if (StartsWith(b, typed)) {
        longer = true;
      }
    }
    if (!longer || n == kMaxKeySequence) return best;
  }
}

void StartKeyboardUnit() {
  keyboard_unit = KeyboardUnitState{};
  ResetKeyTables();
}

}  // namespace lb::kit
