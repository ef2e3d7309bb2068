/*
 * Runs text windows through define, show, hide and destroy and compares the screen cell by cell
 * with snapshots taken on the way. A window saves what it covers when it is shown, so removal must
 * bring back the cells, the text attribute, the cursor and the window edges. The tests also cover
 * removal out of order, a full heap and handles that outlive a run. The active attribute, the fill
 * glyph, the frame glyphs and the layer stack are shared globals, which the kit calls read and
 * change.
 */
#include "kit/window.h"

#include <gtest/gtest.h>

#include "kit/screen.h"
#include "platform/console.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

// Rectangles are given as x1, y1, x2, y2 with 1-based, inclusive corners, while CellAt, AttrAt,
// CharAt and Text take the row first. WindowTopLeft and WindowBottomRight count from 0, so the
// same cell has different numbers in the two kinds of check.
class WindowTest : public testing::KitTest {
 protected:
  static WindowSpec Spec(Rect r, Attr window, Attr frame, Attr header, std::string title,
                         bool framed = true) {
    WindowSpec s;
    s.corners = r;
    s.framed = framed;
    s.window = window;
    s.frame = frame;
    s.header = header;
    s.header_text = std::move(title);
    return s;
  }
};

TEST_F(WindowTest, AShownWindowIsFramedHeadedClearedAndCurrent) {
  FillPattern();
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({11, 5, 30, 10}, 0x1F, 0x1E, 0x4F, " Hi ")));
  ASSERT_TRUE(ShowTextWindow(*w));
  // Frame glyphs in the frame colour, in the order UL, LL, UR, LR, horizontal, vertical.
  EXPECT_EQ(CellAt(5, 11), (Cell{0xC9, 0x1E}));
  EXPECT_EQ(CellAt(10, 11), (Cell{0xC8, 0x1E}));
  EXPECT_EQ(CellAt(5, 30), (Cell{0xBB, 0x1E}));
  EXPECT_EQ(CellAt(10, 30), (Cell{0xBC, 0x1E}));
  EXPECT_EQ(CellAt(5, 12), (Cell{0xCD, 0x1E}));
  EXPECT_EQ(CellAt(7, 30), (Cell{0xBA, 0x1E}));
  // The header centred on the top line (18 inner columns, 4 characters: 7 to the left).
  EXPECT_EQ(Text(5, 19, 4), " Hi ");
  // The header colour covers the header's text alone: it starts at column 11 + 1 + 7 = 19, and
  // column 18 still has the frame colour.
  EXPECT_EQ(AttrAt(5, 19), 0x4F);
  EXPECT_EQ(AttrAt(5, 18), 0x1E);
  // Interior cleared in the window colour; outside untouched.
  for (int r = 6; r <= 9; ++r) {
    EXPECT_EQ(Text(r, 12, 18), std::string(18, ' '));
    EXPECT_EQ(AttrAt(r, 12), 0x1F);
    EXPECT_EQ(AttrAt(r, 29), 0x1F);
  }
  EXPECT_NE(CharAt(4, 11), ' ');
  // Current: edges of the interior, 0-based; the window colour; cursor at window (1, 1).
  EXPECT_EQ(WindowTopLeft().col, 11);
  EXPECT_EQ(WindowTopLeft().row, 5);
  EXPECT_EQ(WindowBottomRight().col, 28);
  EXPECT_EQ(WindowBottomRight().row, 8);
  EXPECT_EQ(ActiveTextAttribute, 0x1F);
  // Window (1, 1) lies just inside the frame: outer corner row 5, column 11 gives screen row 6,
  // column 12.
  EXPECT_EQ(CursorRowOnScreen(), 6);
  EXPECT_EQ(CursorColOnScreen(), 12);
  ConsoleWrite("abc");
  EXPECT_EQ(Text(6, 12, 3), "abc");
  EXPECT_EQ(AttrAt(6, 12), 0x1F);
  DestroyTextWindow(w);
}

TEST_F(WindowTest, TwoStackedWindowsAreRemovedInReverseOrderExactly) {
  FillPattern();
  // Cursor and attribute get distinctive values, so that the checks at the end can tell a real
  // restore from a reset to defaults.
  PlaceCursorOnScreen(20, 33);
  ActiveTextAttribute = 0x0B;
  const auto before = Screen();
  WindowHandle a, b;
  ASSERT_TRUE(DefineTextWindow(a, Spec({1, 1, 80, 24}, 0x1F, 0x1F, 0x1F, " Backdrop ")));
  ASSERT_TRUE(ShowTextWindow(*a));
  BlankWindow();
  ConsoleWrite("under");
  // Taken after the text is written, because removing the upper window must bring back this state
  // and not the freshly opened backdrop.
  const auto with_a = Screen();
  const int a_row = CursorRowOnScreen(), a_col = CursorColOnScreen();
  ASSERT_TRUE(DefineTextWindow(b, Spec({10, 8, 50, 16}, 0x70, 0x71, 0x72, " Top ")));
  ASSERT_TRUE(ShowTextWindow(*b));
  ConsoleWrite("over");
  // Changed while the upper window is current. Its removal must give back 0x1F, which was active
  // when it was shown, and not keep 0x4E.
  ActiveTextAttribute = 0x4E;

  DestroyTextWindow(b);
  EXPECT_FALSE(b);
  EXPECT_EQ(Screen(), with_a);
  EXPECT_EQ(ActiveTextAttribute, 0x1F);
  EXPECT_EQ(CursorRowOnScreen(), a_row);
  EXPECT_EQ(CursorColOnScreen(), a_col);
  EXPECT_EQ(WindowTopLeft().col, 1);

  DestroyTextWindow(a);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ActiveTextAttribute, 0x0B);
  EXPECT_EQ(CursorRowOnScreen(), 20);
  EXPECT_EQ(CursorColOnScreen(), 33);
  EXPECT_EQ(WindowTopLeft().col, 0);
  EXPECT_EQ(WindowBottomRight().col, 79);
  EXPECT_EQ(WindowBottomRight().row, 24);
}

TEST_F(WindowTest, RemovingTheLowerOfTwoOverlappingWindowsFirstStillRestoresExactly) {
  FillPattern();
  ActiveTextAttribute = 0x0B;
  PlaceCursorOnScreen(3, 4);
  const auto before = Screen();
  WindowHandle low, high;
  ASSERT_TRUE(DefineTextWindow(low, Spec({5, 5, 40, 15}, 0x1F, 0x1F, 0x1F, "low")));
  ASSERT_TRUE(ShowTextWindow(*low));
  ASSERT_TRUE(DefineTextWindow(high, Spec({30, 10, 60, 20}, 0x2F, 0x2F, 0x2F, "high")));
  ASSERT_TRUE(ShowTextWindow(*high));
  const auto high_cells = Screen();

  DestroyTextWindow(low);
  // The upper window stays whole; the rest of the lower one's rectangle is the old screen.
  EXPECT_EQ(CellAt(12, 35), high_cells.At(12, 35));
  EXPECT_EQ(CellAt(6, 6), before.At(6, 6));
  EXPECT_EQ(ActiveTextAttribute, 0x2F);  // still the upper window's

  // The attribute and cursor from before both windows were saved when the lower one was shown.
  // They must have passed to the upper window when the lower one went; otherwise 0x1F would come
  // back here instead of 0x0B.
  DestroyTextWindow(high);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ActiveTextAttribute, 0x0B);
  EXPECT_EQ(CursorRowOnScreen(), 3);
  EXPECT_EQ(CursorColOnScreen(), 4);
}

// The lower window is put back whole where nothing above covers it, and cell by cell into the
// upper window's saved cells where it does, however the two lie.
TEST_F(WindowTest, RemovingTheLowerWindowFirstRestoresWhereverTheUpperLies) {
  const Rect low_rect{5, 5, 40, 15};
  // The cases sit on the borders of the overlap test. Column 41 is the first one right of the
  // lower window and row 16 the first one below it, so neither overlaps; the corner case shares
  // just cell (row 15, column 40).
  const struct {
    const char* name;
    Rect high;
  } cases[] = {
      {"beside it", {41, 5, 60, 15}},
      {"right below its last row", {40, 16, 60, 20}},
      {"over its corner cell", {40, 15, 60, 20}},
      {"inside it", {10, 7, 20, 9}},
      {"over all of it", {1, 1, 80, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillPattern();
    const auto before = Screen();
    WindowHandle low, high;
    ASSERT_TRUE(DefineTextWindow(low, Spec(low_rect, 0x1F, 0x1F, 0x1F, "low")));
    ASSERT_TRUE(ShowTextWindow(*low));
    ConsoleWrite("low text");
    ASSERT_TRUE(DefineTextWindow(high, Spec(c.high, 0x2F, 0x2E, 0x2D, "high")));
    ASSERT_TRUE(ShowTextWindow(*high));
    const auto both = Screen();

    DestroyTextWindow(low);
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // Both corners belong to the window, hence the inclusive comparisons. Inside it the screen
        // must not have changed; everywhere else the old pattern must be back.
        const bool in_high =
            col >= c.high.x1 && col <= c.high.x2 && r >= c.high.y1 && r <= c.high.y2;
        ASSERT_EQ(CellAt(r, col), in_high ? both.At(r, col) : before.At(r, col)) << r << "," << col;
      }
    }
    DestroyTextWindow(high);
    // Also proves that the upper window's saved cells were updated: any left as they were would
    // put pieces of the lower window back on the screen.
    EXPECT_EQ(Screen(), before);
  }
}

TEST_F(WindowTest, AWindowWithoutHeapMemoryIsRefusedAndTheScreenStaysUntouched) {
  FillPattern();
  const auto before = Screen();
  const Attr attr = ActiveTextAttribute;
  // Room for the window's record but not for the cells beneath it.
  lb::testing::HeapTaken most(200);
  WindowHandle w;
  // Defining takes only the record. The cells beneath are allocated on showing and need 80 * 25 *
  // 2 = 4000 bytes for the full screen, so the failure comes there, before anything is drawn.
  ASSERT_TRUE(DefineTextWindow(w, Spec({1, 1, 80, 25}, 0x1F, 0x1F, 0x1F, "full")));
  EXPECT_FALSE(ShowTextWindow(*w));
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ActiveTextAttribute, attr);
  EXPECT_EQ(WindowBottomRight().col, 79);
  DestroyTextWindow(w);  // defined, never shown: freed, no screen change
  EXPECT_FALSE(w);
  EXPECT_EQ(Screen(), before);

  // Taken after the window is destroyed, so its freed record is used up too. Now the definition
  // itself fails and must leave the handle empty.
  lb::testing::HeapTaken rest;
  EXPECT_FALSE(DefineTextWindow(w, Spec({1, 1, 10, 5}, 0x1F, 0x1F, 0x1F, "")));
  EXPECT_FALSE(w);
  EXPECT_EQ(Screen(), before);
}

TEST_F(WindowTest, DestroyingGivesTheHeapBackAndANoneHandleIsLeftAlone) {
  const std::uint32_t free_before = runtime::TotalFreeHeap();
  WindowHandle w;
  DestroyTextWindow(w);  // none: nothing happens
  ASSERT_TRUE(DefineTextWindow(w, Spec({1, 1, 80, 25}, 0x1F, 0x1F, 0x1F, "x")));
  ASSERT_TRUE(ShowTextWindow(*w));
  // The + 1 turns "less than" into "at most": showing must use at least the 4000 bytes of the
  // covered cells.
  EXPECT_LT(runtime::TotalFreeHeap(), free_before - 80 * 25 * 2 + 1);
  DestroyTextWindow(w);
  DestroyTextWindow(w);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

TEST_F(WindowTest, BlankWindowFillsWithFillGlyphOnceAndHomesTheCursor) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({1, 1, 80, 24}, 0x1F, 0x1F, 0x1F, "t")));
  ASSERT_TRUE(ShowTextWindow(*w));
  ConsoleWrite("xyz");
  // Blanking uses the active attribute, not the colour the window was defined with, so the cells
  // come out as 0x07 and not 0x1F.
  ActiveTextAttribute = 0x07;
  FillGlyph = 0xB0;
  BlankWindow();
  // The fill glyph serves one call and then falls back to a blank, which the second BlankWindow
  // below shows.
  EXPECT_EQ(FillGlyph, ' ');
  EXPECT_EQ(CellAt(2, 2), (Cell{0xB0, 0x07}));
  EXPECT_EQ(CellAt(23, 79), (Cell{0xB0, 0x07}));
  EXPECT_EQ(CellAt(1, 1).ch, 0xC9);  // the frame stays
  EXPECT_EQ(CursorRowInWindow(), 1);
  EXPECT_EQ(CursorColInWindow(), 1);
  BlankWindow();
  EXPECT_EQ(CellAt(2, 2), (Cell{' ', 0x07}));
  DestroyTextWindow(w);
}

TEST_F(WindowTest, AnUnframedWindowShowsNoHeaderAndUsesItsWholeRectangle) {
  FillPattern();
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({3, 3, 78, 23}, 0x1F, 0x1F, 0x1F, "title", false)));
  ASSERT_TRUE(ShowTextWindow(*w));
  // Without a frame the interior is the whole rectangle, 78 - 3 + 1 = 76 columns, and the title is
  // not drawn.
  EXPECT_EQ(Text(3, 3, 76), std::string(76, ' '));
  EXPECT_EQ(WindowTopLeft().col, 2);
  EXPECT_EQ(WindowTopLeft().row, 2);
  EXPECT_EQ(WindowBottomRight().col, 77);
  EXPECT_EQ(WindowBottomRight().row, 22);
  PutTextInWindow("+", 1, 1, 0x97);
  EXPECT_EQ(CellAt(3, 3), (Cell{'+', 0x97}));
  DestroyTextWindow(w);
}

TEST_F(WindowTest, FrameGlyphsAreTakenWhenTheWindowIsDefined) {
  WindowHandle w;
  const FrameGlyphSet kept = WindowFrameGlyphs;
  SetFrameGlyphs({0xCD, 0xCD, 0xCD, 0xCD, 0xCD, ' '});
  ASSERT_TRUE(DefineTextWindow(w, Spec({24, 2, 80, 24}, 0x1F, 0x1F, 0x1F, " Current Values ")));
  // Put back before the window is shown: the frame can only have the changed glyphs if the
  // definition copied them. It also keeps the change from reaching other windows.
  SetFrameGlyphs(kept);
  ASSERT_TRUE(ShowTextWindow(*w));
  EXPECT_EQ(CharAt(2, 24), 0xCD);
  EXPECT_EQ(CharAt(24, 80), 0xCD);
  EXPECT_EQ(CharAt(10, 24), ' ');
  EXPECT_EQ(CharAt(10, 80), ' ');
  DestroyTextWindow(w);
}

TEST_F(WindowTest, NarrowingTheEdgesKeepsTheCursorAndLaterWrapsUseTheNewEdges) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({1, 1, 80, 24}, 0x1F, 0x1F, 0x1F, "")));
  ASSERT_TRUE(ShowTextWindow(*w));
  PlaceCursorInWindow(5, 1);
  const WindowEdge tl = WindowTopLeft(), br = WindowBottomRight();
  // The left edge goes from 1 to 2 and the right one from 78 to 77, both 0-based. The cursor stays
  // at screen column 2, now left of the window, until it is next placed.
  SetWindowEdges({tl.col + 1, tl.row}, {br.col - 1, br.row});
  EXPECT_EQ(CursorRowOnScreen(), 6);
  EXPECT_EQ(CursorColOnScreen(), 2);
  EXPECT_EQ(WindowBottomRight().col, 77);
  PlaceCursorInWindow(6, 1);
  // The row now spans screen columns 3 to 78, 76 cells. The 77th x wraps to window row 7, which is
  // screen row 8, column 3, and leaves the cursor at column 4.
  ConsoleWrite(std::string(77, 'x'));  // one more than the narrowed row holds
  EXPECT_EQ(CursorRowInWindow(), 7);
  EXPECT_EQ(CursorColOnScreen(), 4);
  EXPECT_EQ(CharAt(8, 3), 'x');
  SetWindowEdges(tl, br);
  DestroyTextWindow(w);
}

TEST_F(WindowTest, HidingKeepsTheContentsForTheNextShow) {
  FillPattern();
  const auto before = Screen();
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({5, 5, 30, 10}, 0x1F, 0x1F, 0x1F, "k")));
  ASSERT_TRUE(ShowTextWindow(*w));
  ConsoleWrite("kept");
  const auto shown = Screen();
  // Hiding has to save the window's own cells before it restores those beneath, or the text would
  // be missing at the next show.
  ASSERT_TRUE(HideTextWindow(*w));
  EXPECT_EQ(Screen(), before);
  ASSERT_TRUE(ShowTextWindow(*w));
  EXPECT_EQ(Screen(), shown);
  DestroyTextWindow(w);
  EXPECT_EQ(Screen(), before);
}

TEST_F(WindowTest, AWindowOfOneOuterRowCanBeShownAndRemoved) {
  FillPattern();
  const auto before = Screen();
  WindowHandle w;
  // One row high and two columns wide, the window has no interior and no room for its title.
  // Showing and blanking it must not write outside the rectangle, since removal restores nothing
  // beyond it.
  ASSERT_TRUE(DefineTextWindow(w, Spec({10, 5, 11, 5}, 0x1F, 0x1F, 0x1F, "Lanternbrook")));
  ASSERT_TRUE(ShowTextWindow(*w));
  BlankWindow();
  DestroyTextWindow(w);
  EXPECT_EQ(Screen(), before);
}

TEST_F(WindowTest, AWindowLeftFromAnEarlierRunIsForgottenNotFreed) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, Spec({1, 1, 80, 25}, 0x1F, 0x1F, 0x1F, "old")));
  ASSERT_TRUE(ShowTextWindow(*w));
  StartMachine();
  // Read after the restart, so that an equal count at the end shows that the old window's memory
  // was not released into the new heap.
  const std::uint32_t free_before = runtime::TotalFreeHeap();
  EXPECT_FALSE(ShowTextWindow(*w));
  DestroyTextWindow(w);
  EXPECT_FALSE(w);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
  EXPECT_EQ(runtime::ProgramExitCode, 0);
  EXPECT_EQ(LayerCount(), 0);
}

// The end of a run forgets the stack: a window, menu or pick list that outlives it (in a
// global handle) is then destroyed without reaching the stack, and leaves the others alone.
TEST_F(WindowTest, ForgottenLayersAreDestroyedWithoutTheStack) {
  FillPattern();
  const auto before = Screen();
  // Held by pointer so that the handle's destructor can be run at a chosen moment, without
  // DestroyTextWindow.
  auto w = std::make_unique<WindowHandle>();
  ASSERT_TRUE(DefineTextWindow(*w, Spec({1, 1, 80, 25}, 0x1F, 0x1F, 0x1F, "outlives the run")));
  ASSERT_TRUE(ShowTextWindow(**w));
  ASSERT_EQ(LayerCount(), 1);
  ForgetLayers();
  EXPECT_EQ(LayerCount(), 0);
  EXPECT_FALSE((*w)->layer.on_stack);
  WindowHandle next;
  ASSERT_TRUE(DefineTextWindow(next, Spec({10, 5, 20, 9}, 0x1E, 0x1E, 0x1E, "next")));
  ASSERT_TRUE(ShowTextWindow(*next));
  w.reset();  // the host object only
  EXPECT_EQ(LayerCount(), 1);
  DestroyTextWindow(next);
  EXPECT_EQ(LayerCount(), 0);
  EXPECT_NE(Screen(), before);  // forgetting restores nothing
}

}  // namespace
}  // namespace lb::kit
