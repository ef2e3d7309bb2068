/*
 * Shows a scrolling grid of items in a screen layer of its own and loops on key commands until one
 * of them ends the pick. PickFromList takes its rectangle from PickListRect, saves the screen
 * beneath, then turns each command into a target item that MoveTo highlights. Items count from 1
 * and fill the grid row by row, while grid rows and columns count from 0. The searches return 0
 * for "no such item", which MoveTo ignores. Settings such as the column count, item kinds and
 * type-ahead mode come from the shared pick_unit state, and PickLastCommand tells the caller how
 * the pick ended.
 */
#include "kit/pick.h"

#include <algorithm>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace lb::kit {

namespace {

// The module's own names for its state.
PickItemKindOf& PickItemKinds = pick_unit.PickItemKinds;

constexpr std::size_t kTypeAheadMost = 16;

// Folds only a to z; other codes, those above 7Fh included, compare as they are.
std::uint8_t Upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? std::uint8_t(c - 32) : c;
}

// One run of the list: its geometry, what is highlighted and which rows show.
struct PickList {
  // Held by reference, like colors, so the caller's objects must outlive the list.
  const PickItemText& text;
  int count;
  Rect rect;
  bool framed;
  const PickColorSet& colors;
  std::string header;
  int columns = 1;
  int rows = 1;  // visible rows
  int column_width = 1;
  int current = 1;
  int top = 0;  // first visible grid row
  std::string typed;

  int Frame() const { return framed ? 1 : 0; }
  // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
  // rows.
  int GridRows() const { return (count + columns - 1) / columns; }
  PickItemKind Kind(int i) const {
    return PickItemKinds ? PickItemKinds(std::uint16_t(i)) : PickItemKind::Normal;
  }
  // The range test comes first, so the program's kind function is never asked here about an index
  // outside 1..count.
  bool Pickable(int i) const { return i >= 1 && i <= count && Kind(i) != PickItemKind::Unpickable; }

  // From `from` in steps of `step` to the first pickable item; 0 when none.
  int Seek(int from, int step) const {
    for (int i = from; i >= 1 && i <= count; i += step) {
      if (Pickable(i)) return i;
    }
    return 0;
  }
  // Unlike Seek, accepts a start beyond either end and turns back when nothing pickable lies in
  // the direction of step. The upper bound of at least 1 keeps the clamp valid for an empty list,
  // where the result is 0.
  int Nearest(int at, int step) const {
    at = std::clamp(at, 1, std::max(count, 1));
    if (int i = Seek(at, step)) return i;
    return Seek(at, -step);
  }

  // Scrolls no further than needed: with 5 visible rows and top 0, an item in grid row 7 makes top
  // 3, so it shows in the last row.
  void ScrollToCurrent() {
    const int g = (current - 1) / columns;
    if (g < top) top = g;
    if (g >= top + rows) top = g - rows + 1;
  }

  // Item 8 in 3 columns lies in grid row 2, column 1. Items scrolled out of view are skipped, so
  // MoveTo may call this for any valid item.
  void DrawItem(int i) const {
    const int g = (i - 1) / columns, c = (i - 1) % columns;
    if (g < top || g >= top + rows) return;
    const int row = rect.y1 + Frame() + (g - top);
    const int col = rect.x1 + Frame() + c * column_width;
    Attr attr = colors[pick_color::Item];
    const bool lit = i == current && Pickable(i);
    switch (Kind(i)) {
      case PickItemKind::Normal:
        attr = lit ? colors[pick_color::Highlighted] : colors[pick_color::Item];
        break;
      case PickItemKind::Alternate:
        attr = lit ? colors[pick_color::HighlightedAlternate] : colors[pick_color::Alternate];
        break;
      case PickItemKind::Unpickable:
        attr = colors[pick_color::Unpickable];
        break;
    }
    std::string s = text(std::uint16_t(i));
    // Cuts a long text as well as padding a short one, so an item covers exactly its own column.
    s.resize(std::size_t(column_width), ' ');
    for (int k = 0; k < column_width; ++k) {
      PutCellAt(row, col + k, Cell{std::uint8_t(s[std::size_t(k)]), attr});
    }
  }

  void DrawMore() const {
    if (!framed || rect.Width() < 3) return;
    const int col = rect.x2 - 1;
    // With nothing more to show, the frame's own glyph is written, which also wipes an earlier
    // mark.
    const Cell above{top > 0 ? kMoreAbove : WindowFrameGlyphs[frame_piece::Horizontal],
                     colors[pick_color::Frame]};
    const Cell below{
        top + rows < GridRows() ? kMoreBelow : WindowFrameGlyphs[frame_piece::Horizontal],
        colors[pick_color::Frame]};
    PutCellAt(rect.y1, col, above);
    PutCellAt(rect.y2, col, below);
  }

  void Draw() const {
    const Rect inside{rect.x1 + Frame(), rect.y1 + Frame(), rect.x2 - Frame(), rect.y2 - Frame()};
    // Clears what no item covers: the empty places of a short last row and any cells left over by
    // the column division.
    FillRect(inside, Cell{' ', colors[pick_color::Item]});
    if (framed) {
      DrawFrame(rect, WindowFrameGlyphs, colors[pick_color::Frame], header,
                colors[pick_color::Header]);
    }
    for (int g = top; g < top + rows; ++g) {
      for (int c = 0; c < columns; ++c) {
        const int i = g * columns + c + 1;
        if (i <= count) DrawItem(i);
      }
    }
    DrawMore();
  }

  void MoveTo(int i) {
    if (i == 0 || i == current) return;
    const int old_top = top, old = current;
    // Set before drawing, since DrawItem compares with current: the old item then loses its
    // highlight and the new one gains it.
    current = i;
    ScrollToCurrent();
    if (top != old_top) {
      Draw();
    } else {
      DrawItem(old);
      DrawItem(current);
    }
  }

  // Items whose text, leading blanks skipped, begins with what was typed.
  bool MatchesTyped(int i) const {
    const std::string s = text(std::uint16_t(i));
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    // p never exceeds the size, so the unsigned subtraction can't wrap.
    if (s.size() - p < typed.size()) return false;
    for (std::size_t k = 0; k < typed.size(); ++k) {
      if (Upper(std::uint8_t(s[p + k])) != std::uint8_t(typed[k])) return false;
    }
    return true;
  }
  int FindTyped(int from) const {
    for (int n = 0; n < count; ++n) {
      // Starts at from itself and wraps round once: with 5 items and from 4 the order is 4, 5, 1,
      // 2, 3.
      const int i = (from - 1 + n) % count + 1;
      if (Pickable(i) && MatchesTyped(i)) return i;
    }
    return 0;
  }
  // Returns the matched item, 0 when none.
  int TypeAhead(std::uint8_t ch) {
    const bool several = PickTypeAheadMode == PickTypeAhead::MoveByTyped ||
                         PickTypeAheadMode == PickTypeAhead::PickByTyped;
    if (!several || typed.size() == kTypeAheadMost) typed.clear();
    typed.push_back(char(Upper(ch)));
    // The current item is tried first, so a longer prefix that still fits it keeps the highlight
    // there.
    if (int i = FindTyped(current)) return i;
    // The longer prefix fits nothing, so the character starts a new one, searched from the item
    // after the current. With typed characters collected, a second A moves on to the next item in
    // A if none begins with AA.
    typed.assign(1, char(Upper(ch)));
    return count > 0 ? FindTyped(current % count + 1) : 0;
  }
};

}  // namespace

// The bottom edge of corners is ignored. The least row count is applied after the most and so wins
// over it, and the screen limits both: on 25 rows, a framed list from row 20 gets at most 25 - 20
// + 1 - 2 = 4 item rows and ends on row 25.
Rect PickListRect(std::uint16_t count, const Rect& corners, bool framed) {
  const int frame = framed ? 1 : 0;
  const int columns = std::max(1, PickColumnCount);
  const int needed = (int(count) + columns - 1) / columns;
  int rows = PickMostRows > 0 ? std::min(needed, PickMostRows) : needed;
  rows = std::max(rows, PickLeastRows);
  Rect r = corners;
  r.y1 = std::clamp(r.y1, 1, ScreenRows);
  r.x1 = std::clamp(r.x1, 1, ScreenColumns);
  r.x2 = std::clamp(r.x2, r.x1, ScreenColumns);
  rows = std::clamp(rows, 1, std::max(1, ScreenRows - r.y1 + 1 - 2 * frame));
  r.y2 = r.y1 + rows - 1 + 2 * frame;
  return r;
}

bool PickFromList(const PickItemText& item_text, std::uint16_t count, const Rect& corners,
                  bool framed, const PickColorSet& colors, std::string_view header,
                  std::uint16_t& choice) {
  PickList list{item_text, int(count), PickListRect(count, corners, framed),
                framed,    colors,     std::string(header),
                1,         1,          1,
                1,         0,          {}};
  // These replace the placeholders above, in this order, because the column width needs the column
  // count. A framed width of 30 with 3 columns gives 28 / 3 = 9 cells each.
  list.columns = std::max(1, PickColumnCount);
  list.rows = list.rect.Height() - 2 * list.Frame();
  list.column_width = std::max(1, (list.rect.Width() - 2 * list.Frame()) / list.columns);

  ScreenLayer layer;
  layer.rect = list.rect;
  // Fails before the guard below exists, so no removal is tried for a layer that was not made;
  // choice is untouched.
  if (!PushLayer(layer)) return false;
  // Also when a halt leaves the key reader: the screen beneath comes back.
  struct RemoveOnReturn {
    ScreenLayer& layer;
    ~RemoveOnReturn() { RemoveLayer(layer); }
  } remove_on_return{layer};

  list.current = choice == 0 || choice > count ? 1 : int(choice);
  // With nothing pickable, current falls back to 1 to keep the row arithmetic valid; no item is
  // then lit and Enter does nothing.
  if (!list.Pickable(list.current)) list.current = std::max(list.Nearest(list.current, +1), 1);
  list.ScrollToCurrent();
  list.Draw();

  while (true) {
    KeyWord key = 0;
    const Command c = ReadCommand(KeyUnit::Pick, PickKeyReader, key);
    // Any command, a move included, ends the run of typed characters.
    if (c != cmd::None) list.typed.clear();
    const int page = list.rows * list.columns;
    switch (c) {
      case cmd::Up:
        // Stepping by whole rows stays in the same column and passes over unpickable items; at the
        // edge Seek gives 0 and the highlight stays put.
        list.MoveTo(list.Seek(list.current - list.columns, -list.columns));
        continue;
      case cmd::Down:
        list.MoveTo(list.Seek(list.current + list.columns, list.columns));
        continue;
      case cmd::CharLeft:
        // Steps by item, so it crosses row ends: in 3 columns, left from item 4 goes to item 3 in
        // the row above.
        list.MoveTo(list.Seek(list.current - 1, -1));
        continue;
      case cmd::CharRight:
        list.MoveTo(list.Seek(list.current + 1, 1));
        continue;
      case cmd::PageUp:
        // Nearest rather than Seek, so a page beyond the start still lands on the first pickable
        // item.
        list.MoveTo(list.Nearest(list.current - page, -1));
        continue;
      case cmd::PageDown:
        list.MoveTo(list.Nearest(list.current + page, 1));
        continue;
      case cmd::First:
        list.MoveTo(list.Seek(1, 1));
        continue;
      case cmd::Last:
        list.MoveTo(list.Seek(list.count, -1));
        continue;
      case cmd::PickPicked:
        if (!list.Pickable(list.current)) continue;
        PickLastCommand = cmd::PickPicked;
        choice = std::uint16_t(list.current);
        return true;
      case cmd::PickEscaped:
        PickLastCommand = cmd::PickEscaped;
        // Esc also returns true and leaves choice as it came in, so callers must look at
        // PickLastCommand.
        return true;
      case cmd::None:
        break;
      default:  // a command of the program's own ends the pick
        PickLastCommand = c;
        if (list.Pickable(list.current)) choice = std::uint16_t(list.current);
        return true;
    }
    const std::uint8_t ch = keys::CharOf(key);
    // Codes below 20h are not text and never reach the type-ahead.
    if (PickTypeAheadMode == PickTypeAhead::Off || ch < 0x20) continue;
    const int found = list.TypeAhead(ch);
    if (found == 0) continue;
    list.MoveTo(found);
    // The first match ends the pick at once, even when it was already highlighted and MoveTo had
    // nothing to do.
    if (PickTypeAheadMode == PickTypeAhead::PickByLast ||
        PickTypeAheadMode == PickTypeAhead::PickByTyped) {
      PickLastCommand = cmd::PickPicked;
      choice = std::uint16_t(found);
      return true;
    }
  }
}

void StartPickUnit() {
  // Assigns in place, so the references to the members stay valid; the item kind function is
  // dropped too.
  pick_unit = PickUnitState{};
}

}  // namespace lb::kit
