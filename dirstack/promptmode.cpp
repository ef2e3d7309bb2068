/*
 * Runs the prompt mode's menu loop and supplies the windows in which results and failures are
 * shown. Each pass builds a menu, disables what the stack's level count rules out, and turns the
 * chosen key into ReturnState before the operation starts. That order matters, because the result
 * frame takes its height and the failure report its words from ReturnState. FailureReport tells
 * the frame that a failure is to be shown, and the title window stays open beneath the whole loop.
 */
#include "dirstack/promptmode.h"

#include <string_view>

#include "common/color_schemes.h"
#include "common/endmessage.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/scramble.h"
#include "dirstack/cmdline.h"
#include "dirstack/stackfile.h"
#include "dirstack/stackops.h"
#include "kit/filenames.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/strings.h"

namespace lb::dirstack {

namespace {

// The module's own names for its state.
bool& FailureReport = prompt_state.FailureReport;
kit::WindowHandle& ResultWindow = prompt_state.ResultWindow;
kit::MenuHandle& PromptMenuHandle = prompt_state.PromptMenuHandle;
// Filled by RunMenu with the key that ended the menu; Escape here means that PromptChoice is not
// acted on.
std::uint8_t& LastMenuKey = prompt_state.LastMenuKey;
kit::MenuKey& PromptChoice = prompt_state.PromptChoice;
std::uint16_t& PickedLevel = prompt_state.PickedLevel;

constexpr std::uint8_t kShade = 0xB0;
constexpr unsigned kExplodeStepMs = 5;
// Blank lines that leave the cursor on a result window's last row, whatever its size.
constexpr std::uint8_t kFillLines = 25;
constexpr int kItemWidth = 78;
constexpr std::string_view kCannotPerform =
    " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error.";

// The keys the menu items carry.
namespace item {
// The values identify items and say nothing of their place: ChangeDir is 1 but stands eighth in
// the menu. The menu, the disabling and the action table must agree on them.
enum : kit::MenuKey {
  Delete = 2,
  Original = 4,
  Pick = 5,
  Restore = 6,
  Save = 7,
  View = 8,
  AskMe = 9,
  ChangeDir = 1,
  Help = 10,
};
}  // namespace item

struct PromptItem {
  std::string_view text;
  kit::MenuKey key;
};
// The order here is the order on the screen, since the rows are numbered while the table is
// walked.
constexpr PromptItem kPromptMenu[] = {
    {"Delete saved data information", item::Delete},
    {"Original stored data restore", item::Original},
    {"Pick specific saved level", item::Pick},
    {"Restore saved drive:\\path", item::Restore},
    {"Save current drive:\\path", item::Save},
    {"View saved data information", item::View},
    {"Ask-me (prompt mode)", item::AskMe},
    {"Change drive:\\directory", item::ChangeDir},
    {"Help - display command syntax", item::Help},
};

// The ReturnState each chosen item runs the operation of.
struct PromptAction {
  kit::MenuKey key;
  std::uint8_t return_state;
};
// AskMe, ChangeDir and Help have no entry, which fits their being disabled on each pass. An item
// that is to be enabled needs a line here, or choosing it does nothing.
constexpr PromptAction kActions[] = {
    {item::Delete, state::Delete}, {item::Original, state::Original},
    {item::Pick, state::Specific}, {item::Restore, state::Restore},
    {item::Save, state::Save},     {item::View, state::View},
};

// States without an operation in the menu, such as Prompt, give an empty name. The views point at
// literals and so stay valid.
std::string_view StateName(std::uint8_t s) {
  switch (s) {
    case state::Save:
      return "Save <DIR>";
    case state::Restore:
      return "Restore <DIR>";
    case state::Delete:
      return "Delete <DIR> Data";
    case state::View:
      return "View <DIR> Data";
    case state::Original:
      return "Restore Original <DIR> Data";
    case state::Specific:
      return "Restore Specific <DIR> Level";
    default:
      return "";
  }
}

std::string PlainTitle() {
  return common::UnscrambleText(common::ProgramTitle);
}

// A window across the screen width in the accent colours, shown; the run ends when it cannot
// be made.
void DefineAndShow(kit::WindowHandle& w, int y1, int y2, const std::string& header) {
  using common::AccentColors;
  namespace accent = common::accent;
  if (!kit::DefineTextWindow(w, 1, y1, kit::ScreenColumns, y2, true, true, true,
                             AccentColors[accent::Window], AccentColors[accent::Frame],
                             AccentColors[accent::Header], header) ||
      !kit::ShowTextWindow(w))
    common::ErrorExit(common::ExitKind::NoMemory);
}

// An empty stack leaves only Save to choose. With one level Pick stays disabled, as there is
// nothing to select between, and a full stack takes Save away. WorkLevel must be up to date when
// this runs.
void DisableByStackSize(kit::MenuHandle& m) {
  for (kit::MenuKey k : {item::ChangeDir, item::AskMe, item::Help}) kit::DisableItemByKey(m, k);
  if (WorkLevel >= MaxDirLevels) kit::DisableItemByKey(m, item::Save);
  if (WorkLevel == 0) {
    for (kit::MenuKey k : {item::Restore, item::Delete, item::View, item::Original})
      kit::DisableItemByKey(m, k);
  }
  if (WorkLevel <= 1) kit::DisableItemByKey(m, item::Pick);
}

void RunChosenItem() {
  for (const PromptAction& a : kActions) {
    if (a.key != PromptChoice) continue;
    // Set before the operation runs, because the operation's windows and messages depend on it.
    ReturnState = a.return_state;
    // Here the level of a specific restore comes from the pick list, not the command line.
    if (ReturnState == state::Specific) {
      PickDirLevel();
    } else {
      RunStackOperation();
    }
    return;
  }
}

}  // namespace

void RunPromptMode() {
  PromptMode = true;
  OpenTitleWindow();
  do {
    common::Hooks.ShortPause();
    BuildPromptMenu(PromptMenuHandle);
    // Must follow the building, which creates the items anew and enabled, and precede the opening
    // of the frames, so that the menu first appears with the right items disabled.
    DisableByStackSize(PromptMenuHandle);
    kit::ReopenMenuFrames(PromptMenuHandle);
    // The building calls report nothing themselves; a failure is noted in the menu, and this one
    // test catches it before the menu is run.
    if (PromptMenuHandle->failed) common::ErrorExit(common::ExitKind::NoMemory);
    PromptChoice = kit::RunMenu(PromptMenuHandle, LastMenuKey);
    kit::CloseMenuFrames(PromptMenuHandle, false);
    // Each pass builds its own menu: this one is not used again.
    kit::DisposeMenu(PromptMenuHandle);
    if (LastMenuKey != kit::keys::EscChar) RunChosenItem();
  } while (LastMenuKey != kit::keys::EscChar);
}

void BuildPromptMenu(kit::MenuHandle& menu) {
  kit::BeginMenuTree(menu);
  // On an 80 by 25 screen the frame's corner is at column 24, row 7.
  kit::AddSubmenuFrame(menu, kit::ScreenColumns / 2 - 16, kit::ScreenRows / 2 - 5, kit::NoHelpRow,
                       kit::Orientation::Vertical, kit::kDoubleFrame, kit::MenuColors,
                       " Hit <ESC> to Exit ");
  kit::SetSubmenuEffects(menu, true, true, false);
  int row = 1;
  for (const PromptItem& i : kPromptMenu) kit::AddKeyedMenuItem(menu, i.text, row++, 1, i.key, "");
  kit::CloseSubmenuLevel(menu);
  kit::HighlightFirstItems(menu);
  kit::SetMenuExplodeStepDelay(menu, kExplodeStepMs);
}

// Lets the user choose a level from a list and restores it. The list's item number is the level
// number, so the pick goes into SpecificLevel unchanged, just where the command line's digit would
// have gone.
void PickDirLevel() {
  if (!StackFileExists()) {
    ReportPromptFailure();
    return;
  }
  ReadCurrentDir();
  StartDirText = DirWorkText.str();
  WorkLevel = DirStack.Count;
  kit::PickTypeAheadMode = kit::PickTypeAhead::PickByTyped;
  const int count = DirStack.Count, mid = kit::ScreenRows / 2;
  // The height is count + 2 for odd and even counts alike, since count % 2 adds the row that the
  // halving loses. With 25 rows, 4 levels give rows 10 to 15 and 5 levels give rows 10 to 16.
  const kit::Rect corners{1, mid - count / 2, kit::ScreenColumns, mid + count / 2 + count % 2 + 1};
  const std::string header =
      " FOLDBACK " + HeaderRule + " Please Select Drive:\\Dir " + HeaderRule + " FOLDBACK ";
  if (!kit::PickFromList(&DirLevelItemText, std::uint16_t(count), corners, true, kit::PickColors,
                         header, PickedLevel))
    common::ErrorExit(common::ExitKind::NoMemory);
  // Leaving the list without a pick goes back to the menu with SpecificLevel untouched.
  if (kit::PickLastCommand != kit::cmd::PickPicked) return;
  SpecificLevel = std::uint8_t(PickedLevel);
  RestoreDirLevel();
}

// Called back by the pick list for item n; the padding gives short paths the same width as long
// ones.
std::string DirLevelItemText(std::uint16_t n) {
  return kit::BlankPadRight("  " + kit::EnsureTrailingBackslash(LevelPlain(n)), kItemWidth);
}

void OpenTitleWindow() {
  DefineAndShow(TitleWindow, 1, kit::ScreenRows, " " + kit::StripBoth(PlainTitle()) + " ");
  // The glyph is set before the blanking that fills the window, and it stays set afterwards.
  kit::FillGlyph = kShade;
  kit::BlankWindow();
}

// Sizes the result window by n, the number of lines that vary: a failed specific restore has two,
// a view one for each level, the rest one. The window takes n + 7 rows; with 25 rows, n = 1 gives
// rows 9 to 16 and n = 2 gives rows 8 to 16.
void OpenResultFrame() {
  int n = 1;
  if (FailureReport) {
    // Used up at once, so that a later result is not sized as a failure.
    FailureReport = false;
    n = ReturnState == state::Specific ? 2 : 1;
  } else if (ReturnState == state::View) {
    n = WorkLevel;
  }
  const std::string_view hint =
      kit::MousePresent ? " Hit Any Key or Button to Exit " : " Hit Any Key to Exit ";
  const std::string header =
      " FOLDBACK " + HeaderRule + std::string(hint) + HeaderRule + " FOLDBACK ";
  const int mid = kit::ScreenRows / 2;
  DefineAndShow(ResultWindow, mid - (n / 2 + 3), mid + n / 2 + n % 2 + 3, header);
  common::WriteBlankLines(kFillLines);
}

// Shows why the chosen function failed and waits for a key. With data_error the general message
// replaces the special ones for Save and Specific.
void ReportPromptFailure(bool data_error) {
  // Has to be set before the frame opens, or a failed View would get a window sized for its list
  // of levels.
  FailureReport = true;
  OpenResultFrame();
  kit::ConsoleWriteLn();
  kit::ConsoleWriteLn(" " + PlainTitle());
  kit::ConsoleWrite(" FOLDBACK Prompt Mode  ");
  kit::ConsoleWrite(StateName(ReturnState));
  kit::ConsoleWriteLn("  Function.");
  if (data_error) {
    kit::ConsoleWriteLn(kCannotPerform);
  } else if (ReturnState == state::Save) {
    kit::ConsoleWriteLn(" Currently at Maximum <DIR> Storage, Save Ignored, Program Aborted!");
  } else if (ReturnState == state::Specific) {
    kit::ConsoleWriteLn(" Specified Restore Level has No Currently Stored <DIR> Information.");
    kit::ConsoleWriteLn(" There are Currently " + kit::FormatLong(WorkLevel) +
                        " Drive:\\Pathnames Stored. Program Aborted!");
  } else {
    kit::ConsoleWriteLn(kCannotPerform);
  }
  FailureReport = false;
  CloseResultAfterKey();
}

// Ends what OpenResultFrame began, so the two belong in pairs around the text of a result. The
// cursor is hidden only for the wait.
void CloseResultAfterKey() {
  kit::CursorHide();
  (void)kit::WaitKeyOrButton();
  kit::CursorUnderline();
  kit::DestroyTextWindow(ResultWindow);
}

// The result window lies over the title window, so it is taken down first.
void CloseMainWindows() {
  kit::DestroyTextWindow(common::MessageWindow);
  kit::DestroyTextWindow(ResultWindow);
  kit::DestroyTextWindow(TitleWindow);
}

}  // namespace lb::dirstack
