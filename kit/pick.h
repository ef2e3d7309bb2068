// The kit's pick-list unit: a list of items whose texts come from a function, in one or more
// columns, scrolling, in a window of its own that is removed on return.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::kit {

using PickItemText = std::function<std::string(std::uint16_t index)>;  // 1..count
enum class PickItemKind { Normal, Alternate, Unpickable };
using PickItemKindOf = std::function<PickItemKind(std::uint16_t index)>;
// What typed characters do: move to a matching item, matching the last character typed or up
// to 16 typed in a row, and with the Pick modes also pick it.
enum class PickTypeAhead { Off, MoveByLast, MoveByTyped, PickByLast, PickByTyped };

// The unit's settings with their start values; its start section puts them back.
struct PickUnitState {
  Command PickLastCommand = 0;  // 9 Enter, 8 Esc, or a program's own bound command
  PickTypeAhead PickTypeAheadMode = PickTypeAhead::Off;
  int PickColumnCount = 1;
  int PickLeastRows = 1;
  int PickMostRows = 0;  // 0 = as many as the screen holds
  PickColorSet PickColors{0x1F, 0x1F, 0x1F, 0x1E, 0x17, 0x1E, 0x19};
  // Which items are alternate or unpickable; empty: every item is a normal one.
  PickItemKindOf PickItemKinds;
};
inline ModuleState<PickUnitState> pick_unit;

inline Command& PickLastCommand = pick_unit.PickLastCommand;
inline PickTypeAhead& PickTypeAheadMode = pick_unit.PickTypeAheadMode;
inline int& PickColumnCount = pick_unit.PickColumnCount;
inline int& PickLeastRows = pick_unit.PickLeastRows;
inline int& PickMostRows = pick_unit.PickMostRows;
inline PickColorSet& PickColors = pick_unit.PickColors;

// The "more" marks on the frame: items above, items below.
inline constexpr std::uint8_t kMoreAbove = 0x1E, kMoreBelow = 0x1F;

// Shows the list and lets the user pick, with keys from PickKeyReader. `choice` gives the
// item highlighted first (item 1 when it is 0 or beyond the count) and receives the item
// picked. The bottom edge is computed from PickLeastRows and PickMostRows; corners beyond the
// screen are clipped. False when the window cannot be made for lack of memory.
bool PickFromList(const PickItemText& item_text, std::uint16_t count, const Rect& corners,
                  bool framed, const PickColorSet& colors, std::string_view header,
                  std::uint16_t& choice);

// The rectangle PickFromList takes for these arguments and the current settings.
Rect PickListRect(std::uint16_t count, const Rect& corners, bool framed);

void StartPickUnit();

}  // namespace lb::kit
