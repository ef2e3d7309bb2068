// KITDEMO: a small program on the kit for the terminal scenario test. It shows a framed
// backdrop and a menu; "Make a directory" runs an entry screen with a drive-and-directory
// picture field, "Question" asks a yes/no question. The answers are written as lines when the
// menu is left with Esc or its Exit item:
//
//   DIR <the accepted field value>      (or DIR ABANDONED after Esc)
//   ANSWER Y|N
#include <string>
#include <vector>

#include "kit/edit.h"
#include "kit/entry.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

namespace kit = lb::kit;

constexpr kit::Attr kMain = 0x1F;
constexpr kit::Attr kEditing = 0x0B;

// Answers gather here in the order given, and MainBlock writes them out only once the backdrop is
// gone. A menu item chosen twice adds two lines.
std::vector<std::string> g_results;
kit::EntryScreen g_dir_screen;

// Judges a stripped, upper-cased copy, so the field's own text is left alone and "c:\tmp" passes
// as "C:\TMP". Only the length and the first letter are checked: "C:" is refused with code 9,
// while a directory that does not exist is accepted.
bool ValidateDir(const kit::EntryField& field, std::uint8_t& code, std::string& message) {
  const std::string work = kit::UpperString(kit::StripBoth(field.Text()));
  // This test must come before the length test: ":" and ":\" are also under three characters and
  // would otherwise be reported as invalid characters instead of as no data.
  if (work.empty() || work == ":\\" || work == ":") {
    code = 10;
    message = "No Data Specified. Hit <ESC> to Exit without Changes.";
    return false;
  }
  if (work.size() < 3 || work[0] < 'A' || work[0] > 'Z') {
    code = 9;
    message = "Invalid Drive and/or Directory Character(s) Specified.";
    return false;
  }
  return true;
}

// The message and the key prompt on rows 4 and 5 of the prompt window, until a key.
void ShowEntryError(kit::EntryScreen&, std::uint8_t, std::string_view message) {
  kit::PutTextCentered(4, kit::CenterInField(message, 60), kMain);
  kit::PutTextCentered(5, "Strike Any Key To Return To Editing.", kMain);
  kit::CursorHide();
  kit::ReadCharKey();
  // The blanks are at least as wide as what they erase: 60 for the padded message, 50 for the
  // 36-character prompt.
  kit::PutTextCentered(4, std::string(60, ' '), kMain);
  kit::PutTextCentered(5, std::string(50, ' '), kMain);
  kit::CursorUnderline();
}

// The window spans seven rows around the middle: with 25 rows m is 12, the frame takes rows 9 and
// 15, and the entry area takes rows 10 to 14 inside it.
void AskDirectory() {
  const int w = kit::ScreenColumns, m = kit::ScreenRows / 2;
  kit::WindowHandle window;
  // If either step fails, no line is added to the results, so the output has no DIR line for this
  // visit.
  if (!kit::DefineTextWindow(window, 1, m - 3, w, m + 3, true, true, true, kMain, kMain, kMain,
                             " Make <DIR> ") ||
      !kit::ShowTextWindow(window)) {
    kit::DestroyTextWindow(window);
    return;
  }
  std::string dir;
  kit::PrepareEntryScreen(g_dir_screen);
  kit::SetEntryScreenArea(g_dir_screen, kit::Rect{2, m - 2, w - 1, m + 2}, false, kMain, kMain);
  kit::ClearEntryScreenArea(g_dir_screen);
  kit::SetEntryErrorHook(g_dir_screen, &ShowEntryError);
  kit::SetEntryPromptColor(kMain);
  kit::SetEntryEditingColor(kEditing);
  kit::SetEntryValueColor(kMain);
  // Trimming is switched on just for this field's definition and is off again before the screen
  // runs.
  kit::SetEntryTrimOption(true);
  // The picture is 79 characters long, "A:\" and 76 more, matching the last argument. The accepted
  // text arrives in dir, which must therefore outlive RunEntryScreen.
  kit::AddPictureField(g_dir_screen,
                       "Please enter the Drive and Directory location to create . . .", {2, 2},
                       "A:\\" + std::string(76, '!'), {3, 2}, 75, 0, &ValidateDir, dir, 79);
  kit::SetEntryTrimOption(false);
  kit::BindEntryKey(kit::keys::Enter, kit::cmd::EntryFinish);
  kit::CursorUnderline();
  const kit::Command c = kit::RunEntryScreen(g_dir_screen, 0, false);
  kit::FreeEntryScreen(g_dir_screen);
  kit::DestroyTextWindow(window);
  kit::CursorHide();
  g_results.push_back(c == kit::cmd::EntryAbandon ? "DIR ABANDONED" : "DIR " + dir);
}

void AskQuestion() {
  const bool yes = kit::AskYesNo("Do you like this demo?", kit::ScreenRows - 3, 10, kMain, 'Y');
  // The pause leaves the answer visible for a moment before 40 blanks wipe the 22-character
  // question and the reply.
  kit::PauseMs(150);
  kit::PutTextAt(std::string(40, ' '), kit::ScreenRows - 3, 10, kMain);
  g_results.push_back(std::string("ANSWER ") + (yes ? "Y" : "N"));
}

void MainBlock() {
  kit::StartKit();
  kit::CursorHide();
  kit::WindowHandle backdrop;
  if (!kit::DefineTextWindow(backdrop, 1, 1, kit::ScreenColumns, kit::ScreenRows - 1, true, true,
                             true, kMain, kMain, kMain, " Kit Demo ") ||
      !kit::ShowTextWindow(backdrop)) {
    lb::runtime::EndProgram(9);
  }
  // The menu is built anew on each pass and disposed of before the chosen action runs, so its
  // frames are closed while a dialog is up.
  while (true) {
    kit::MenuHandle menu;
    kit::BeginMenuTree(menu);
    kit::AddSubmenuFrame(menu, 5, 3, kit::ScreenRows, kit::Orientation::Vertical, kit::kDoubleFrame,
                         kit::MenuColors, " Demo ");
    kit::AddKeyedMenuItem(menu, " Make a directory ", 1, 2, 1, "  Create a drive and directory");
    kit::AddKeyedMenuItem(menu, " Question ", 2, 2, 2, "  Answer a yes/no question");
    kit::AddKeyedMenuItem(menu, " Exit ", 3, 3, 3, "  Leave the demo");
    kit::CloseSubmenuLevel(menu);
    kit::HighlightFirstItems(menu);
    kit::ReopenMenuFrames(menu);
    const kit::MenuKey key = kit::RunMenu(menu);
    kit::CloseMenuFrames(menu, false);
    kit::DisposeMenu(menu);
    // The key counts only if an item was chosen, so Esc leaves the loop whatever key holds.
    if (kit::MenuLastCommand != kit::cmd::MenuChosen || key == 3) break;
    if (key == 1) AskDirectory();
    if (key == 2) AskQuestion();
  }
  kit::DestroyTextWindow(backdrop);
  kit::CursorUnderline();
  for (const auto& line : g_results) lb::runtime::WriteLn(line);
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "KITDEMO.EXE", &MainBlock);
}
