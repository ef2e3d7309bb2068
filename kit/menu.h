// The kit's menu unit: pull-down menus of keyed items with hot letters, disabled items and
// help lines. A menu draws in screen coordinates beside the current window and leaves the
// current window, the cursor and ActiveTextAttribute as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/module_state.h"
#include "kit/types.h"
#include "kit/window.h"
#include "platform/memory.h"

namespace lb::kit {

enum class Orientation { Horizontal, Vertical };
inline constexpr int NoHelpRow = 0;

// The unit's settings with their start values; its start section puts them back.
struct MenuUnitState {
  Command MenuLastCommand = 0;  // cmd::MenuChosen, cmd::MenuEscaped
  MenuColorSet MenuColors{0x1F, 0x1F, 0x1F, 0x1E, 0x1B, 0x0C, 0x19, 0x78};
};
inline ModuleState<MenuUnitState> menu_unit;

inline Command& MenuLastCommand = menu_unit.MenuLastCommand;
inline MenuColorSet& MenuColors = menu_unit.MenuColors;

struct MenuItem {
  std::string text;
  int row = 1;      // inside the frame, from 1
  int hot_pos = 1;  // 1-based position of the hot letter in text; 0 = none
  MenuKey key = 0;
  std::string help;
  bool enabled = true;
  platform::FarPtr memory;
  std::uint32_t memory_bytes = 0;
};

struct Menu {
  bool failed = false;  // lack of memory: later calls are ignored
  unsigned run = 0;     // RunNumber() when begun
  platform::FarPtr record;
  std::uint32_t record_bytes = 0;
  std::string extra_select;  // characters that choose the highlighted item, as Enter does
  bool has_frame = false;
  bool level_open = false;
  int col = 1, row = 1;  // outer top-left corner
  int help_row = NoHelpRow;
  Orientation orientation = Orientation::Vertical;
  FrameGlyphSet glyphs = kDoubleFrame;
  MenuColorSet colors{};
  std::string header;
  bool explode = false, shadow = false, sound = false;
  unsigned explode_delay_ms = 0;
  int fixed_width = 0, fixed_height = 0;  // outer size, 0 = from the items
  std::vector<MenuItem> items;
  int highlighted = 0;  // index into items
  bool open = false;
  ScreenLayer frame_layer;
  ScreenLayer help_layer;
};
using MenuHandle = std::unique_ptr<Menu>;

// Starts a new menu in m, releasing the menu m held.
void BeginMenuTree(MenuHandle& m, std::string_view extra_select_chars = {});
void AddSubmenuFrame(MenuHandle& m, int col, int row, int help_row, Orientation o,
                     const FrameGlyphSet& glyphs, const MenuColorSet& colors,
                     std::string_view header);
void SetSubmenuEffects(MenuHandle& m, bool explode, bool shadow, bool sound);
void FixSubmenuWidth(MenuHandle& m, int columns);
void FixSubmenuHeight(MenuHandle& m, int rows);
void AddKeyedMenuItem(MenuHandle& m, std::string_view text, int row, int hot_pos, MenuKey key,
                      std::string_view help);
void CloseSubmenuLevel(MenuHandle& m);
void HighlightFirstItems(MenuHandle& m);
void SetMenuExplodeStepDelay(MenuHandle& m, unsigned ms);
// Disables every item carrying key; a key the menu does not carry changes nothing.
void DisableItemByKey(MenuHandle& m, MenuKey key);
// Draws the menu, saving what lies beneath, or redraws it when it is open.
void ReopenMenuFrames(MenuHandle& m);
// Runs the menu with keys from MenuKeyReader until an item is chosen (MenuLastCommand 9,
// returns its key; last_key the ending character) or Esc or Ctrl-Break (8, last_key
// keys::EscChar, returns the highlighted item's key). A menu that lacked memory answers as Esc
// at once.
MenuKey RunMenu(MenuHandle& m, std::uint8_t& last_key);
MenuKey RunMenu(MenuHandle& m);
// Takes the menu off the screen, putting back what lay under it.
void CloseMenuFrames(MenuHandle& m, bool reset_highlights);
void DisposeMenu(MenuHandle& m);

// The outer rectangle of the menu's frame (without its shadow).
Rect MenuFrameRect(const Menu& m);

void StartMenuUnit();

}  // namespace lb::kit
