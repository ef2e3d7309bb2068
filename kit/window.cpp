/*
 * Keeps a stack of screen rectangles, each with a heap copy of the cells it hides, and builds text
 * windows on top of it. Showing a window pushes its layer, which saves cells and output state,
 * then draws and redirects console output; hiding or destroying it removes the layer, at whatever
 * depth it lies. Rectangles count from 1 while the console's window and cursor count from 0, hence
 * the conversions by one. Heap blocks last for one run, so a window carries the run number it was
 * defined under, and its blocks are left alone once that number has moved on.
 */
#include "kit/window.h"

#include <algorithm>
#include <span>
#include <vector>

#include "kit/screen.h"
#include "platform/console.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/system.h"

namespace lb::kit {

namespace console = platform::console;
namespace video = platform::video;

namespace {

// The starts of the unit over the process, kept out of the unit's state: neither a start nor
// ResetModuleStates puts it back, so a handle of an earlier run never matches a later one.
unsigned run_number = 0;

// Bottom first. Layers are owned by their windows, menus and pick lists.
std::vector<ScreenLayer*>& layer_stack = window_unit.Layers;

// The record a window takes in the heap besides its saved cells.
constexpr std::uint32_t kWindowRecordBytes = 48;

bool OnScreen(int row, int col) {
  return row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenColumns;
}

bool Contains(const Rect& r, int row, int col) {
  return col >= r.x1 && col <= r.x2 && row >= r.y1 && row <= r.y2;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// A rectangle wholly off the screen comes out inverted (x1 > x2 or y1 > y2). CellBytes turns that
// into 0 and FillRect draws nothing, so callers need no separate test.
Rect ClipToScreen(Rect r) {
  r.x1 = std::max(r.x1, 1);
  r.y1 = std::max(r.y1, 1);
  r.x2 = std::min(r.x2, ScreenColumns);
  r.y2 = std::min(r.y2, ScreenRows);
  return r;
}

// Two bytes a cell: a full 80 x 25 screen takes 4000. The inverted case must be caught first, as a
// negative width would turn into a huge unsigned number.
std::uint32_t CellBytes(const Rect& r) {
  if (r.x2 < r.x1 || r.y2 < r.y1) return 0;
  return std::uint32_t(r.Width()) * std::uint32_t(r.Height()) * 2;
}

// The cells a block in the heap keeps of a rectangle, row by row, laid out as in video memory.
std::span<Cell> SavedCells(const platform::FarPtr block, const Rect& r) {
  static_assert(sizeof(Cell) == 2 && alignof(Cell) == 1, "a cell is its two bytes");
  return {reinterpret_cast<Cell*>(runtime::HostPointer(block)), CellBytes(r) / 2};
}

// The index is relative to the rectangle's corner: with x1 = 10, y1 = 5 and a width of 20, row 6,
// column 12 is cell 1 * 20 + 2 = 22. The rectangle must be the one the block was saved with.
Cell& SavedCell(const platform::FarPtr block, const Rect& r, int row, int col) {
  return SavedCells(block,
                    r)[std::size_t(row - r.y1) * std::size_t(r.Width()) + std::size_t(col - r.x1)];
}

// Each row of the rectangle (which lies on the screen) as a run of the block's cells.
template <typename F>
void EachSavedRow(const Rect& r, platform::FarPtr block, F f) {
  const std::span<Cell> cells = SavedCells(block, r);
  for (int y = r.y1; y <= r.y2; ++y)
    f(y, cells.subspan(std::size_t(y - r.y1) * std::size_t(r.Width()), std::size_t(r.Width())));
}

void SaveCells(const Rect& r, platform::FarPtr block) {
  EachSavedRow(r, block, [&](int y, std::span<Cell> row) { GetCellsAt(y, r.x1, row); });
}

void RestoreCells(const Rect& r, platform::FarPtr block) {
  EachSavedRow(r, block, [&](int y, std::span<const Cell> row) { PutCellsAt(y, r.x1, row); });
}

// No cells is a success with a nil block, so a window entirely off the screen can still be shown
// and removed.
bool Allocate(std::uint32_t bytes, platform::FarPtr& at) {
  if (bytes == 0) {
    at = {};
    return true;
  }
  at = runtime::TryGetMem(bytes);
  return !at.IsNil();
}

// Clears both the pointer and the size, so a second call on the same pair does nothing.
void Release(platform::FarPtr& at, std::uint32_t& bytes) {
  if (!at.IsNil() && bytes != 0) runtime::FreeMem(at, bytes);
  at = {};
  bytes = 0;
}

void PutClipped(int row, int col, Cell c) {
  if (OnScreen(row, col)) PutCellAt(row, col, c);
}

// A framed window less than three cells wide or high has no interior; the result is then inverted,
// which ShowTextWindow checks for each direction.
Rect Interior(const TextWindow& w) {
  Rect r = w.spec.corners;
  if (w.spec.framed) r = Rect{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
  return r;
}

}  // namespace

ScreenLayer::~ScreenLayer() {
  // The machine may be gone by now: only forget the layer. Off the stack (as every layer is
  // after the end of a run) it reaches nothing beyond itself.
  if (on_stack) std::erase(layer_stack, this);
}

bool PushLayer(ScreenLayer& layer) {
  if (layer.on_stack) return true;
  // The clipped rectangle is stored back because the later restore must index the block by exactly
  // the size saved here.
  layer.rect = ClipToScreen(layer.rect);
  const std::uint32_t bytes = CellBytes(layer.rect);
  if (!Allocate(bytes, layer.saved)) return false;
  layer.saved_bytes = bytes;
  if (bytes != 0) SaveCells(layer.rect, layer.saved);
  if (layer.takes_output) layer.output = CurrentOutputState();
  layer.on_stack = true;
  // The stack holds the layer's address, so the layer must stay where it is until it is removed or
  // destroyed.
  layer_stack.push_back(&layer);
  return true;
}

void RemoveLayer(ScreenLayer& layer) {
  if (!layer.on_stack) return;
  const auto at = std::find(layer_stack.begin(), layer_stack.end(), &layer);
  const std::size_t index = std::size_t(at - layer_stack.begin());
  const Rect& r = layer.rect;
  if (layer.saved_bytes != 0) {
    // A layer above that covers a cell holds what it hides: that is now the cell beneath.
    const auto covers = [&](int y, int x) {
      // Searching upward from the removed layer finds the nearest one covering the cell, which is
      // the one whose saved copy holds what this layer showed there.
      for (std::size_t j = index + 1; j < layer_stack.size(); ++j) {
        const ScreenLayer& above = *layer_stack[j];
        if (above.saved_bytes != 0 && Contains(above.rect, y, x)) return layer_stack[j];
      }
      return static_cast<ScreenLayer*>(nullptr);
    };
    // Comparing whole rectangles first lets a layer with nothing over it go back in row runs
    // instead of cell by cell.
    const bool covered = std::any_of(layer_stack.begin() + long(index) + 1, layer_stack.end(),
                                     [&](const ScreenLayer* above) {
                                       return above->saved_bytes != 0 && Overlap(above->rect, r);
                                     });
    if (!covered) {
      RestoreCells(r, layer.saved);
    } else {
      for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
          const Cell beneath = SavedCell(layer.saved, r, y, x);
          if (ScreenLayer* cover = covers(y, x)) {
            SavedCell(cover->saved, cover->rect, y, x) = beneath;
          } else {
            PutCellAt(y, x, beneath);
          }
        }
      }
    }
  }
  // With window A beneath window B, removing A leaves output in B and hands B the state A had
  // saved. When B goes later, output returns to what it was before A, not to A's vanished
  // interior.
  if (layer.takes_output) {
    ScreenLayer* heir = nullptr;
    for (std::size_t j = index + 1; j < layer_stack.size() && !heir; ++j) {
      if (layer_stack[j]->takes_output) heir = layer_stack[j];
    }
    if (heir) {
      heir->output = layer.output;
    } else {
      SetOutputState(layer.output);
    }
  }
  layer_stack.erase(layer_stack.begin() + long(index));
  layer.on_stack = false;
  // Freed last, since the restore above reads from this block.
  Release(layer.saved, layer.saved_bytes);
}

int LayerCount() {
  return int(layer_stack.size());
}

OutputState CurrentOutputState() {
  OutputState s;
  s.window = console::GetWindow();
  s.cursor_row = video::CursorRow();
  s.cursor_col = video::CursorCol();
  s.cursor_start = video::CursorStartLine();
  s.cursor_end = video::CursorEndLine();
  s.attr = ActiveTextAttribute;
  return s;
}

void SetOutputState(const OutputState& s) {
  // The whole screen stays the whole screen when a later mode change resizes it.
  const bool whole = s.window.left == 0 && s.window.top == 0 &&
                     s.window.right == ScreenColumns - 1 && s.window.bottom == ScreenRows - 1;
  if (whole) {
    console::ResetWindow();
  } else {
    console::SetWindow(s.window);
  }
  video::SetCursor(s.cursor_row, s.cursor_col);
  video::SetCursorShape(s.cursor_start, s.cursor_end);
  ActiveTextAttribute = s.attr;
}

void SetFrameGlyphs(const FrameGlyphSet& glyphs) {
  WindowFrameGlyphs = glyphs;
}

bool DefineTextWindow(WindowHandle& w, const WindowSpec& spec) {
  // The old window goes first, so a failed allocation leaves w empty even if it held a window
  // before.
  DestroyTextWindow(w);
  auto made = std::make_unique<TextWindow>();
  made->spec = spec;
  // The glyphs are copied now, so a later SetFrameGlyphs affects only windows defined after it.
  made->glyphs = WindowFrameGlyphs;
  made->run = run_number;
  made->record_bytes = kWindowRecordBytes + std::uint32_t(spec.header_text.size());
  if (!Allocate(made->record_bytes, made->record)) return false;
  made->layer.takes_output = true;
  w = std::move(made);
  return true;
}

bool DefineTextWindow(WindowHandle& w, int x1, int y1, int x2, int y2, bool framed,
                      bool clear_when_shown, bool keep_contents, Attr window_attr, Attr frame_attr,
                      Attr header_attr, std::string_view header) {
  WindowSpec spec;
  spec.corners = Rect{x1, y1, x2, y2};
  spec.framed = framed;
  spec.clear_when_shown = clear_when_shown;
  spec.keep_contents = keep_contents;
  spec.window = window_attr;
  spec.frame = frame_attr;
  spec.header = header_attr;
  spec.header_text = std::string(header);
  return DefineTextWindow(w, spec);
}

bool ShowTextWindow(TextWindow& w) {
  if (w.run != run_number) return false;
  if (w.shown) return true;
  // Set afresh from the spec on each show, because PushLayer clips the layer's rectangle in place.
  w.layer.rect = w.spec.corners;
  if (!PushLayer(w.layer)) return false;
  w.shown = true;
  const Rect inside = Interior(w);
  // Contents kept by the last hide already include frame and header, so they replace the drawing.
  // Their block is freed once copied back, and the next hide takes a new one.
  if (w.has_contents) {
    RestoreCells(w.layer.rect, w.contents);
    Release(w.contents, w.contents_bytes);
    w.has_contents = false;
  } else {
    if (w.spec.framed) {
      // The unclipped corners are passed so that a frame reaching past the screen loses that side
      // instead of having it redrawn at the screen's edge.
      DrawFrame(w.spec.corners, w.glyphs, w.spec.frame, w.spec.header_text, w.spec.header);
    }
    if (w.spec.clear_when_shown) FillRect(inside, Cell{' ', w.spec.window});
  }
  // A frame without room inside leaves its own cells as the output window.
  const Rect& outer = w.layer.rect;
  const bool cols = inside.x1 <= inside.x2, rows = inside.y1 <= inside.y2;
  // Corners 10, 5 to 40, 15 with a frame have the interior 11, 6 to 39, 14, which becomes the
  // 0-based window 10, 5 to 38, 13.
  console::Window out{(cols ? inside.x1 : outer.x1) - 1, (rows ? inside.y1 : outer.y1) - 1,
                      (cols ? inside.x2 : outer.x2) - 1, (rows ? inside.y2 : outer.y2) - 1};
  console::SetWindow(out);
  ActiveTextAttribute = w.spec.window;
  video::SetCursor(out.top, out.left);
  return true;
}

bool ShowTextWindow(WindowHandle& w) {
  return w && ShowTextWindow(*w);
}

bool HideTextWindow(TextWindow& w) {
  if (!w.shown || w.run != run_number) return true;
  if (w.spec.keep_contents) {
    const Rect& r = w.layer.rect;
    const std::uint32_t bytes = CellBytes(r);
    // The contents must be copied before RemoveLayer overwrites them. Without memory for the copy
    // the window simply stays shown.
    if (!Allocate(bytes, w.contents)) return false;
    w.contents_bytes = bytes;
    if (bytes != 0) SaveCells(r, w.contents);
    w.has_contents = true;
  }
  RemoveLayer(w.layer);
  w.shown = false;
  return true;
}

void DestroyTextWindow(WindowHandle& w) {
  if (!w) return;
  if (w->run != run_number) {  // its heap went with its run
    w.reset();
    return;
  }
  // Has to come before the reset: the layer's destructor only takes it off the stack and would
  // leave the window's cells on the screen.
  if (w->shown) RemoveLayer(w->layer);
  Release(w->contents, w->contents_bytes);
  Release(w->record, w->record_bytes);
  w.reset();
}

void BlankWindow() {
  const auto win = console::GetWindow();
  FillRect(Rect{win.left + 1, win.top + 1, win.right + 1, win.bottom + 1},
           Cell{FillGlyph, ActiveTextAttribute});
  // A fill glyph set by a caller thus serves for one clear only.
  FillGlyph = ' ';
  video::SetCursor(win.top, win.left);
}

WindowEdge WindowTopLeft() {
  const auto w = console::GetWindow();
  return WindowEdge{w.left, w.top};
}

WindowEdge WindowBottomRight() {
  const auto w = console::GetWindow();
  return WindowEdge{w.right, w.bottom};
}

void SetWindowEdges(WindowEdge top_left, WindowEdge bottom_right) {
  const int row = video::CursorRow(), col = video::CursorCol();
  console::SetWindow(
      console::Window{top_left.col, top_left.row, bottom_right.col, bottom_right.row});
  video::SetCursor(row, col);
}

void DrawFrame(const Rect& r, const FrameGlyphSet& g, Attr attr, std::string_view header,
               Attr header_attr) {
  using namespace frame_piece;
  // The edges leave out the corners. In a frame two cells wide or high the run between them is
  // inverted, and FillRect draws nothing.
  FillRect(Rect{r.x1 + 1, r.y1, r.x2 - 1, r.y1}, Cell{g[Horizontal], attr});
  FillRect(Rect{r.x1 + 1, r.y2, r.x2 - 1, r.y2}, Cell{g[Horizontal], attr});
  FillRect(Rect{r.x1, r.y1 + 1, r.x1, r.y2 - 1}, Cell{g[Vertical], attr});
  FillRect(Rect{r.x2, r.y1 + 1, r.x2, r.y2 - 1}, Cell{g[Vertical], attr});
  PutClipped(r.y1, r.x1, Cell{g[UpperLeft], attr});
  PutClipped(r.y1, r.x2, Cell{g[UpperRight], attr});
  PutClipped(r.y2, r.x1, Cell{g[LowerLeft], attr});
  PutClipped(r.y2, r.x2, Cell{g[LowerRight], attr});
  const int inner = r.Width() - 2;
  if (header.empty() || inner <= 0) return;
  if (int(header.size()) > inner) header = header.substr(0, std::size_t(inner));
  // For columns 10 to 29 the inner width is 18; a 5-character header starts at 10 + 1 + 13 / 2 =
  // 17, with 6 frame cells before it and 7 after.
  const int first = r.x1 + 1 + (inner - int(header.size())) / 2;
  std::vector<Cell> cells;
  cells.reserve(header.size());
  for (char ch : header) cells.push_back(Cell{std::uint8_t(ch), header_attr});
  RestoreScreenRect(Rect{first, r.y1, first + int(cells.size()) - 1, r.y1}, cells);
}

// The part of the rectangle on the screen, row by row.
void FillRect(const Rect& r, Cell c) {
  const Rect on = ClipToScreen(r);
  // Must precede the row buffer, whose size would otherwise come from a negative width. An
  // inverted height just skips the loop.
  if (on.x1 > on.x2) return;
  const std::vector<Cell> row(std::size_t(on.Width()), c);
  for (int y = on.y1; y <= on.y2; ++y) PutCellsAt(y, on.x1, row);
}

unsigned RunNumber() {
  return run_number;
}

void ForgetLayers() {
  // With the flag off, RemoveLayer and the destructor leave the stack alone for a layer that
  // outlives its run.
  for (ScreenLayer* l : layer_stack) l->on_stack = false;
  layer_stack.clear();
}

void StartWindowUnit() {
  ++run_number;
  // Comes before the state is reset, while the stack still lists the layers whose flags need
  // clearing.
  ForgetLayers();
  window_unit = WindowUnitState{};
  runtime::AtEndOfRun(&ForgetLayers);
}

}  // namespace lb::kit
