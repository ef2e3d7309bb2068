// The kit's screen unit: screen size and adapter, text attributes, the cursor, direct
// video reads and writes, the console (the current output window), pauses and the Ctrl-Break
// setting. The kit writes only into video memory; the current output window and the
// attribute of console output are the platform console's, so run-time output and the kit
// share them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::kit {

// A name for the console's attribute: reading and writing it reads and writes the attribute
// that console output (the kit's and the run-time's) is written in.
struct ConsoleAttribute {
  operator Attr() const;  // NOLINT: used as a plain byte
  ConsoleAttribute& operator=(Attr a);
  ConsoleAttribute& operator=(const ConsoleAttribute& other) { return *this = Attr(other); }
};

// The adapter kinds the kit tells apart; a colour display is Cga or above.
enum class DisplayAdapter : std::int8_t {
  Detect = -1,  // as ForcedAdapterKind: none forced (FFh)
  MonoOrHercules = 0,
  Cga = 1,
  Mcga = 2,
  Ega = 3,
  Vga = 4,
  Pgc = 5,
};

// The unit's settings with their start values; its start section puts them back.
struct ScreenUnitState {
  int ScreenColumns = 80;
  int ScreenRows = 25;
  Attr BaseTextAttribute = 0x07;
  DisplayAdapter DisplayAdapterKind = DisplayAdapter::Vga;
  // MonoOrHercules to Vga force a kind; anything else detects.
  DisplayAdapter ForcedAdapterKind = DisplayAdapter::Detect;
  bool ShadowBufferFlag = false;
  bool MonoColorMapFlag = false;  // attributes are stored as given either way
  bool BreakCheckFlag = true;     // on: Ctrl-Break read by the kit ends the program
};
inline ModuleState<ScreenUnitState> screen_unit;

inline int& ScreenColumns = screen_unit.ScreenColumns;
inline int& ScreenRows = screen_unit.ScreenRows;
inline ConsoleAttribute ActiveTextAttribute;
inline Attr& BaseTextAttribute = screen_unit.BaseTextAttribute;
inline DisplayAdapter& DisplayAdapterKind = screen_unit.DisplayAdapterKind;
inline DisplayAdapter& ForcedAdapterKind = screen_unit.ForcedAdapterKind;
inline bool& ShadowBufferFlag = screen_unit.ShadowBufferFlag;
inline bool& MonoColorMapFlag = screen_unit.MonoColorMapFlag;
inline bool& BreakCheckFlag = screen_unit.BreakCheckFlag;

// Re-reads the BIOS video mode, the screen size and the adapter kind, applying
// ForcedAdapterKind.
void RefreshVideoState();
void ResetToBaseAttribute();  // ActiveTextAttribute := BaseTextAttribute

// Hercules card tests on the monochrome ports.
bool HasMonoRetraceCard();
bool MonoLightPenLatchWorks();
bool MonoCardInGraphics();
void SwitchHerculesMode();  // text mode, first page

// Cursor. Screen positions count from 1; window positions from 1 inside the current window.
void CursorHide();
void CursorUnderline();
void PlaceCursorInWindow(int row, int col);
void PlaceCursorOnScreen(int row, int col);
int CursorRowInWindow();
int CursorColInWindow();
int CursorRowOnScreen();
int CursorColOnScreen();

// Direct video. The cursor does not move. Texts run on through consecutive cells of video
// memory (past a row's end onto the next row; column 0 is the last cell of the row before)
// and are clipped only at the ends of the screen buffer.
void PutTextAt(std::string_view text, int row, int col, Attr attr);
// Window coordinates of the current window, not clipped to the window.
void PutTextInWindow(std::string_view text, int row, int col, Attr attr);
// First column ScreenColumns div 2 - length div 2 + 1; the row counts as `rowIn` says.
void PutTextCentered(int row, std::string_view text, Attr attr, Coords rowIn = Coords::Window);
// Characters only; cells outside the screen read as blanks.
std::string GetTextAt(int row, int col, int count);
Cell GetCellAt(int row, int col);
void PutCellAt(int row, int col, Cell c);
// Runs of consecutive cells from a screen position, each as GetCellAt and PutCellAt take it.
void GetCellsAt(int row, int col, std::span<Cell> out);
void PutCellsAt(int row, int col, std::span<const Cell> cells);

// Copies the cells of a screen rectangle, row by row, into or out of a caller's buffer of
// at least Width() x Height() cells. Cells outside the screen are skipped.
void SaveScreenRect(const Rect& r, std::span<Cell> into);
void RestoreScreenRect(const Rect& r, std::span<const Cell> from);

// The console: text at the cursor in ActiveTextAttribute inside the current window; CR, LF
// and BEL are understood; a full row wraps at once; the last row scrolls.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLn(std::string_view text = {});

void PauseMs(unsigned ms);

// Start section of the screen-and-keyboard unit: reads the video state, switches DOS break
// checking off unless `keep_dos_break`, takes the attribute found on screen at the cursor as
// ActiveTextAttribute and BaseTextAttribute, and puts the key readers and key tables back.
void StartScreenUnit(bool keep_dos_break);

}  // namespace lb::kit
