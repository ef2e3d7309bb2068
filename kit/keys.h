// The kit's keyboard: low-level key reads with the DOS idle call while waiting, the
// replaceable key readers of the interactive units, and the units' key tables that map key
// sequences to command numbers.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::kit {

// True while a key is buffered or the second half of an extended key read by ReadCharKey is
// pending. Does not consume.
bool KeyIsWaiting();
// Waits (giving DOS idle calls) and returns the whole key word. A pending second half of
// ReadCharKey is dropped.
KeyWord WaitKeyWord();
// Waits and returns the character; an extended key gives 0 now and its scan code next time.
std::uint8_t ReadCharKey();
// Waits for a key (or an enabled mouse-button event: none are enabled) and consumes it whole.
KeyWord WaitKeyOrButton();

enum class KeyUnit { Menu, Entry, Pick, Edit };
inline constexpr std::size_t kKeyUnits = 4;
// Room of each unit's key table, in bindings (the kit's own bindings included).
inline constexpr std::size_t kKeyTableRoom = 32;
inline constexpr std::size_t kMaxKeySequence = 4;

// A key sequence and the command it is bound to.
struct KeyBinding {
  std::array<KeyWord, kMaxKeySequence> keys{};
  std::size_t length = 0;
  Command command = cmd::None;
};
struct KeyTable {
  std::array<KeyBinding, kKeyTableRoom> bindings{};
  std::size_t used = 0;
};

using KeyReader = KeyWord (*)();
// The unit's key readers, its half-read key and the units' key tables, with their start
// values; its start section puts them back (the tables with the kit's own bindings).
struct KeyboardUnitState {
  KeyReader MenuKeyReader = &WaitKeyWord;
  KeyReader EntryKeyReader = &WaitKeyWord;
  KeyReader PickKeyReader = &WaitKeyWord;
  KeyReader EditKeyReader = &WaitKeyWord;
  // The second half of an extended key that ReadCharKey has handed out the first half of.
  std::optional<std::uint8_t> PendingScan;
  std::array<KeyTable, kKeyUnits> KeyTables{};
};
inline ModuleState<KeyboardUnitState> keyboard_unit;

inline KeyReader& MenuKeyReader = keyboard_unit.MenuKeyReader;
inline KeyReader& EntryKeyReader = keyboard_unit.EntryKeyReader;
inline KeyReader& PickKeyReader = keyboard_unit.PickKeyReader;
inline KeyReader& EditKeyReader = keyboard_unit.EditKeyReader;

// Binds a sequence of 1 to kMaxKeySequence keys to a command; command 0 removes the binding.
// False when the table has no room, the sequence is empty or too long, or a removed sequence
// was not bound. Rebinding a bound sequence always succeeds.
bool BindKeySequence(KeyUnit unit, std::span<const KeyWord> seq, Command c);
bool BindKeySequence(KeyUnit unit, std::initializer_list<KeyWord> seq, Command c);
bool BindEntryKey(KeyWord k, Command c);
bool BindPickKey(KeyWord k, Command c);
bool BindEditKey(KeyWord k, Command c);
// The command a single key is bound to, 0 when none.
Command BoundCommand(KeyUnit unit, KeyWord k);
std::size_t KeyTableFreeRoom(KeyUnit unit);
// Puts every table back to the kit's own bindings.
void ResetKeyTables();

// Reads keys through `reader` until they form a bound sequence or no bound sequence can
// start with them. Returns the command, or 0 when the keys are bound to nothing; `key` is
// the last key read (for a typed character that is data to the unit).
Command ReadCommand(KeyUnit unit, KeyReader reader, KeyWord& key);

// Start section: clears a pending half key and puts the tables and readers back.
void StartKeyboardUnit();

}  // namespace lb::kit
