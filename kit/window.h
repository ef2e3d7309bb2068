// The kit's window unit: stacked windows that save the screen beneath them in run-time heap
// memory and put it back when removed, the current output window's edges, and the clear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/module_state.h"
#include "kit/types.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace lb::kit {

// The output state a shown window replaces and gives back when it goes.
struct OutputState {
  platform::console::Window window;
  int cursor_row = 0, cursor_col = 0;  // 0-based screen
  std::uint8_t cursor_start = 6, cursor_end = 7;
  Attr attr = 0x07;
};

// A rectangle of the screen whose cells beneath are kept in heap memory while it is on the
// window stack. Windows, menus and pick lists are layers; only windows take over output.
struct ScreenLayer {
  Rect rect;
  bool takes_output = false;
  bool on_stack = false;
  platform::FarPtr saved;  // rect.Width() x rect.Height() cells
  std::uint32_t saved_bytes = 0;
  OutputState output;  // what to give back (takes_output only)
  ScreenLayer() = default;
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;
  ~ScreenLayer();
};

// Saves the cells under the layer's rect (clipped to the screen) and puts the layer on top.
// False without memory; nothing then changes.
bool PushLayer(ScreenLayer& layer);
// Puts back what lay beneath the layer, exactly, also when layers above it overlap it, and
// frees its memory. A window taking output gives its output state back (to the screen when it
// is the topmost such window, else to the next such window above it).
void RemoveLayer(ScreenLayer& layer);
int LayerCount();
OutputState CurrentOutputState();
void SetOutputState(const OutputState& s);

struct WindowSpec {
  Rect corners;
  bool framed = true;
  bool clear_when_shown = true;
  bool keep_contents = true;  // hiding keeps the contents for the next show
  Attr window = 0x07, frame = 0x07, header = 0x07;
  std::string header_text;
};

struct TextWindow {
  WindowSpec spec;
  unsigned run = 0;         // RunNumber() when defined: memory of an earlier run is not freed
  FrameGlyphSet glyphs{};   // WindowFrameGlyphs when defined
  platform::FarPtr record;  // the kit's window record in the heap
  std::uint32_t record_bytes = 0;
  platform::FarPtr contents;  // hidden contents (keep_contents)
  std::uint32_t contents_bytes = 0;
  bool shown = false;
  bool has_contents = false;
  ScreenLayer layer;
};
using WindowHandle = std::unique_ptr<TextWindow>;  // empty = none

// The unit's state with its start values; its start section puts them back.
struct WindowUnitState {
  std::uint8_t FillGlyph = ' ';
  FrameGlyphSet WindowFrameGlyphs = kDoubleFrame;
  std::vector<ScreenLayer*> Layers;  // the window stack, bottom first
};
inline ModuleState<WindowUnitState> window_unit;

inline std::uint8_t& FillGlyph = window_unit.FillGlyph;
inline FrameGlyphSet& WindowFrameGlyphs = window_unit.WindowFrameGlyphs;
void SetFrameGlyphs(const FrameGlyphSet& glyphs);

// Builds the window record without drawing; false for lack of memory (w stays none).
bool DefineTextWindow(WindowHandle& w, const WindowSpec& spec);
bool DefineTextWindow(WindowHandle& w, int x1, int y1, int x2, int y2, bool framed,
                      bool clear_when_shown, bool keep_contents, Attr window_attr, Attr frame_attr,
                      Attr header_attr, std::string_view header);
// Saves what lies beneath, draws, and makes the window current: its interior becomes the
// output window, ActiveTextAttribute its colour, the cursor goes to window (1, 1).
// False for lack of memory; the screen is then untouched.
bool ShowTextWindow(TextWindow& w);
bool ShowTextWindow(WindowHandle& w);
// Takes a shown window off the screen, keeping its contents when it keeps them.
bool HideTextWindow(TextWindow& w);
// Removes a shown window (restoring beneath), frees it, and sets w to none. None: nothing.
void DestroyTextWindow(WindowHandle& w);

// Clears the current window's interior with FillGlyph in ActiveTextAttribute, sets FillGlyph
// back to a blank and puts the cursor at window (1, 1).
void BlankWindow();

struct WindowEdge {
  int col = 0, row = 0;  // 0-based screen
};
WindowEdge WindowTopLeft();
WindowEdge WindowBottomRight();
// Narrows or widens the output window; the cursor stays where it is.
void SetWindowEdges(WindowEdge top_left, WindowEdge bottom_right);

// Draws a frame with glyphs in attr and a centred header (cut to the frame) in header_attr.
void DrawFrame(const Rect& r, const FrameGlyphSet& glyphs, Attr attr, std::string_view header,
               Attr header_attr);
void FillRect(const Rect& r, Cell c);

// Takes every layer off the stack without touching the screen or the memory (the run they
// belonged to is over); their owners may be destroyed at any time after.
void ForgetLayers();
// Start section: forgets every window (the stack of a new run is empty) and has the end of
// the run forget them too, so no window, menu or pick list that outlives the run (a global
// handle, say) reaches the stack when the host process ends.
void StartWindowUnit();
// Counts the starts of the window unit: heap blocks taken in an earlier run belong to a heap
// that is gone.
unsigned RunNumber();

}  // namespace lb::kit
