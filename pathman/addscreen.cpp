#include "pathman/addscreen.h"

#include <algorithm>

#include "common/color_schemes.h"
#include "common/dirfield.h"
#include "common/dirspec.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
kit::EntryScreen& AddPathScreen = add_screen_state.AddPathScreen;

constexpr std::size_t kFieldMost = runtime::ShortString<62>::max_size();
constexpr std::uint8_t kAlreadyThere = 11, kNotThere = 12;
constexpr kit::Attr kForcedMonoEditing = 0x7F;
constexpr std::string_view kDirPrompt = " Current <DIR>";

// What ActivePath becomes with `sub` appended.
std::string Joined(std::string_view sub) {
  if (IsNoPath(ActivePath)) return std::string(sub);
  return ActivePath.str() + ";" + std::string(sub);
}

// The preview's second line: EditPath from the column the first line cannot show.
std::string PreviewTail() {
  const std::size_t shown = std::size_t(kit::ScreenColumns - 5);
  return EditPath.size() > shown ? kit::StripBoth(EditPath.str().substr(shown)) : std::string();
}

// ActivePath as the preview shows it ("No Path" for none), centred when it fits.
std::string PreviewText() {
  std::string p =
      IsNoPath(ActivePath) ? std::string(kNoPath) : kit::UpperString(kit::StripBoth(ActivePath));
  if (PathLength < kit::ScreenColumns - 5) p = kit::CenterInField(p, kit::ScreenColumns - 5);
  return p;
}

void MarkOverflow() {
  const int w = kit::ScreenColumns;
  if (PathLength > w - 5 && w < 132) {
    kit::PutTextInWindow("+", kit::ScreenRows / 2 + 2, w - 3, OverflowMarkColor);
  }
}

// F2 takes the current directory only when all of it fits: into the field's 62 characters
// and, with the separator, behind the path's.
bool CurrentDirFits() {
  const std::size_t room =
      IsNoPath(ActivePath) ? PathText::max_size() : PathText::max_size() - ActivePath.size() - 1;
  return CurrentDirText.size() <= std::min(kFieldMost, room);
}

// F2 is offered while the current directory is not on the path (always when there is none),
// and fits.
bool OfferCurrentDir() {
  if (!CurrentDirFits()) return false;
  if (IsNoPath(ActivePath)) return true;
  if (CurrentDirText.empty()) return false;
  for (int i = 1; i <= SubPathCount; ++i) {
    if (CurrentDirText == kit::StripBoth(SubPathTable[std::size_t(i)])) return false;
  }
  return true;
}

// The entry screen clears its area when it is drawn, after the mark was first written: the
// mark goes on again before the field is edited.
void ShowAddKeyHints(kit::EntryScreen&) {
  MarkOverflow();
  if (ShowKeyHintLine("<F2> Current  ", "<F3> PickList  ")) kit::CursorUnderline();
}

void SetupAddScreen() {
  const int h = common::WorkWindowHeight, m = kit::ScreenRows / 2;
  kit::SetEntryScreenArea(AddPathScreen,
                          kit::Rect{1, m - h / 2, kit::ScreenColumns, m + h / 2 + h % 2}, true,
                          common::MainColor, common::MainColor);
  kit::ClearEntryScreenArea(AddPathScreen);
  kit::SetEntryPostEditHook(AddPathScreen, &UpdateAddPreview);
  kit::SetEntryPreEditHook(AddPathScreen, &ShowAddKeyHints);
  kit::SetEntryEdgeMode(AddPathScreen, 2);
  kit::SetEntryErrorHook(AddPathScreen, &ReportEntryError);
}

// The field's width: 62, less when the path leaves less room behind it.
int SubPathFieldWidth() {
  return 127 - PathLength < 62 ? 126 - PathLength : 62;
}

void AddFields() {
  const int w = kit::ScreenColumns, h2 = kit::ScreenRows / 2, w2 = w / 2;
  common::SetDirFieldColors();
  if (common::ForceMonoColors) kit::SetEntryEditingColor(kForcedMonoEditing);

  const int field_width = SubPathFieldWidth();
  common::AddDirField(AddPathScreen, " SubPath ", {h2 - 7, 2}, field_width, {h2 - 7, 13},
                      field_width, &ValidateNewSubPath, NewSubPath);
  kit::SetEntryProtected(true);
  kit::SetEntryRightJustify(true);
  kit::AddNumberField(AddPathScreen, " SubPaths ", {h2 - 2, w2 - 25}, "!!", {h2 - 2, w2 - 14}, 0,
                      63, 0, SubPathCount);
  kit::AddNumberField(AddPathScreen, " Path Length ", {h2 - 2, w2 - 10}, "!!!", {h2 - 2, w2 + 4}, 0,
                      63, 0, PathLength);
  kit::SetEntryRightJustify(false);

  EditPath = std::string_view(kit::StripBoth(EditPath));
  if (PathLength < w - 5) EditPath = PreviewText();
  const std::string wide(127, '!');
  kit::AddPictureField(AddPathScreen, "\x19 Current Path \x19", {h2 + 1, w2 - 8}, wide, {h2 + 3, 3},
                       w >= 132 ? w - 4 : w - 5, 0, nullptr, EditPath);

  PathPreviewTail = int(ActivePath.size()) > w - 5 ? PreviewTail() : std::string();
  kit::AddPictureField(AddPathScreen, "", {h2 + 4, 1}, wide, {h2 + 4, 3}, w - 4, 0, nullptr,
                       PathPreviewTail);
  kit::SetEntryRightJustify(true);
  kit::AddNumberField(AddPathScreen, " Largest SubPath ", {h2 - 2, w2 + 8}, "!!!",
                      {h2 - 2, w2 + 25}, 0, 63, 0, LongestSubPath);
  kit::SetEntryRightJustify(false);

  if (ReadCurrentDirText()) {
    const int len = int(CurrentDirText.size());
    kit::AddPictureField(AddPathScreen, kDirPrompt, {h2 + 7, w2 - 7},
                         std::string(std::size_t(len), '!'), {h2 + 8, w2 - len / 2}, w - 4, 0,
                         nullptr, CurrentDirText);
  }
  kit::SetEntryProtected(false);
}

// Enter cannot finish the field: nothing can be added on this screen.
void ShowEditCommandFailure() {
  common::OpenTitledMainWindow("");
  for (int i = 0; i < kit::ScreenRows / 2; ++i) kit::ConsoleWriteLn();
  kit::ConsoleWriteLn(kit::CenterInField("Fatal error altering edit commands. Selection aborted!",
                                         kit::ScreenColumns));
  for (int i = 0; i < 5; ++i) kit::ConsoleWriteLn();
  common::PressAnyKey(kit::ScreenRows - 4);
  kit::DestroyTextWindow(common::MessageWindow);
}

void CloseAddScreen() {
  kit::FreeEntryScreen(AddPathScreen);
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

}  // namespace

bool ValidateNewSubPath(const kit::EntryField& field, std::uint8_t& code, std::string& message) {
  if (kit::EntryLastCommand == kTakeCurrentDir && !CurrentDirText.empty()) {
    NewSubPath = CurrentDirText;
    return true;
  }
  std::string work;
  if (!common::CheckDirFieldForm(field, PathText::max_size(), work, code, message)) return false;
  // A trial of the joined path, without writing PATH.
  const PathText kept = ActivePath;
  ActivePath = Joined(work);
  DeferEnvWrite = true;
  NormalizePath();
  ActivePath = kept;
  if (DupFound) {
    code = kAlreadyThere;
    message = "SubPath Specification Already Exists on Path.";
    return false;
  }
  if (InvalidFound) {
    code = kNotThere;
    message = "Invalid SubPath. Drive and/or Directory Does Not Exist.";
    return false;
  }
  return true;
}

void UpdateAddPreview(kit::EntryScreen& screen) {
  kit::CursorHide();
  const bool took_current = kit::EntryLastCommand == kTakeCurrentDir && !CurrentDirText.empty();
  if (took_current) NewSubPath = CurrentDirText;
  std::string sub = kit::UpperString(kit::StripBoth(NewSubPath));
  if (common::DirFieldUntouched(sub)) {
    NewSubPath = sub;
    kit::CursorUnderline();
    return;
  }
  if (sub.size() > 3) common::StripPathEnd(sub);
  NewSubPath = sub;

  if (IsNoPath(ActivePath)) {
    SubPathCount = 1;
    PathLength = std::uint8_t(NewSubPath.size());
  } else {
    SubPathCount = std::uint8_t(kit::CountWords(ActivePath, ";") + 1);
    PathLength =
        std::uint8_t(std::min<std::size_t>(NewSubPath.size() + ActivePath.size() + 1, 255));
  }
  MarkOverflow();
  EditPath = kit::UpperString(kit::StripBoth(Joined(NewSubPath)));
  const int w = kit::ScreenColumns;
  if (PathLength < w - 5) EditPath = kit::CenterInField(EditPath, w - 5);
  PathPreviewTail = PathLength > w - 5 && w < 132 ? PreviewTail() : std::string();
  LongestSubPath = std::max(LongestSubPath, std::uint8_t(NewSubPath.size()));

  if (took_current) kit::RedrawEntryField(screen, 0);
  for (int f = 1; f <= 5; ++f) kit::RedrawEntryField(screen, f);
  kit::CursorUnderline();
}

void ReportEntryError(kit::EntryScreen&, std::uint8_t code, std::string_view message) {
  common::ShowDirFieldError(kit::ScreenRows / 2 - 6, message, [] { (void)ReadKeyWithClock(); });
  if (code == kit::entry_error::kInsufficientMemory) common::ErrorExit(common::ExitKind::NoMemory);
  kit::CursorUnderline();
  if (code <= 2) common::ErrorExit(common::ExitKind::Fatal);
}

void AddSubPathScreen() {
  kit::CursorHide();
  HintF1 = HintF2 = HintF3 = true;
  kit::EntryLastCommand = kit::cmd::None;
  NewSubPath = std::string_view();
  CurrentDirText = std::string_view();
  PathPreviewTail = std::string_view();
  EditPath =
      IsNoPath(ActivePath) ? std::string(kNoPath) : kit::UpperString(kit::StripBoth(ActivePath));

  common::WorkWindowHeight = std::uint8_t(kit::ScreenRows - 2);
  common::OpenWorkWindow(kWorkWindowTitle);
  if (PathLength + 3 >= 127) {
    ShowPathFullBox(ProgramTitleText());
    kit::DestroyTextWindow(common::WorkWindow);
    return;
  }

  SetupAddScreen();
  kit::PrepareEntryScreen(AddPathScreen);
  SetupAddScreen();
  AddFields();
  MarkOverflow();

  kit::CursorHide();
  HintF1 = false;
  HintF2 = OfferCurrentDir();
  if (HintF2) {
    if (!kit::BindEntryKey(kit::keys::F2, kTakeCurrentDir)) HintF2 = false;
  } else {
    (void)kit::BindEntryKey(kit::keys::F2, kit::cmd::None);
  }
  HintF3 = false;
  if (!kit::BindEntryKey(kit::keys::Enter, kit::cmd::EntryFinish)) {
    ShowEditCommandFailure();
    CloseAddScreen();
    return;
  }

  kit::CursorUnderline();
  (void)kit::RunEntryScreen(AddPathScreen, 0, false);
  kit::CursorHide();

  if (!common::DirFieldUntouched(NewSubPath)) {
    common::HideCursorOnEntry();
    if (!EnvHasRoom(std::uint8_t(NewSubPath.size()))) {
      common::HideCursorOnExit();
      common::ShowEnvSpaceAdvice(ProgramTitleText());
      CloseAddScreen();
      return;
    }
    ActivePath = Joined(NewSubPath);
    NormalizePath();
  }
  CloseAddScreen();
}

}  // namespace lb::pathman
