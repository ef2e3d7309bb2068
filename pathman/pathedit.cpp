#include "pathman/pathedit.h"

#include "common/color_schemes.h"
#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "common/scramble.h"
#include "kit/edit.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/menus.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
std::uint8_t& PathEditRow = path_edit_state.PathEditRow;
std::uint8_t& PathEditColumn = path_edit_state.PathEditColumn;
bool& EditUnchanged = path_edit_state.EditUnchanged;

constexpr std::size_t kMaxEdit = PathText::max_size();
constexpr char kDefaultAnswer = 'Y';

std::string Folded(std::string_view s) {
  return kit::UpperString(kit::StripBoth(s));
}

std::string MasterPath() {
  return CutToWholeSubPaths(common::GetEnvVariable(common::MasterEnvBlock, "PATH"));
}

bool Ask(std::string_view question) {
  kit::CursorHide();
  return kit::AskYesNo(question, kit::ScreenRows - 5, kit::ScreenColumns / 2 - 18,
                       common::PathPromptColor, kDefaultAnswer);
}

void RedrawEditField() {
  const int width = kit::EditVisibleWidth;
  kit::PutTextInWindow(kit::BlankPadRight(EditPath.str().substr(0, std::size_t(width)), width),
                       PathEditRow, PathEditColumn, common::PathFieldColor);
}

void Message(std::string_view text) {
  kit::PutTextInWindow(text, PathEditRow + 1, PathEditColumn, common::MainColor);
}

// The accepted path made PATH, when the master environment has room for it (else the advice
// box, and PATH stays).
void MakeActive(const std::string& path) {
  const std::size_t now = MasterPath().size();
  if (!EnvHasRoom(std::uint8_t(path.size() > now ? path.size() - now : 0))) {
    common::HideCursorOnExit();
    common::ShowEnvSpaceAdvice(ProgramTitleText());
    return;
  }
  ActivePath = std::string_view(path);
  NormalizePath();
}

// One pass: edit, validate, confirm. True when another pass follows.
bool EditPass(const StoredPathEdit& edit) {
  SetPathEditKeys(EditPath);
  SavedPath = std::string_view(edit.stored());
  EditUnchanged = false;
  kit::PutTextInWindow(edit.title_line(), PathEditRow - 2, PathEditColumn, common::PathPromptColor);
  kit::PutTextInWindow("Hit <ENTER> when finished editing or <ESC> to Exit without changes.",
                       PathEditRow - 1, PathEditColumn, common::PathPromptColor);
  EditPath = std::string_view(kit::StripBoth(EditPath));
  ShowEditKeyHints();
  kit::CursorHide();

  bool escaped = false;
  std::string text = EditPath;
  kit::EditLineAfterPrompt("", PathEditRow, PathEditColumn, kMaxEdit, common::PathPromptColor,
                           common::PathFieldColor, common::PathPromptColor, escaped, text);
  EditPath = std::string_view(text);
  if (kit::EditLastCommand == kTakeActivePath) {
    EditPath = ActivePath;
    RedrawEditField();
  } else if (kit::EditLastCommand == kTakeEmptyPath) {
    EditPath = std::string_view();
  }
  EditUnchanged = Folded(SavedPath) == Folded(EditPath);
  if (escaped) {
    ClearPromptLines();
    return false;
  }

  // Validation: the path cleaned as PATH is, without writing it.
  SavedPath = EditPath;
  ActivePath = EditPath;
  DeferEnvWrite = true;
  NormalizePath();

  bool again = false;
  if (EditUnchanged || InvalidFound || DupFound) {
    if (EditUnchanged)
      Message("No New Data Specified. Use <ESC> to Exit before Editing.");
    else if (InvalidFound && DupFound)
      Message("Path contains Invalid SubPath Data and Duplicate SubPaths.");
    else if (InvalidFound)
      Message("Invalid SubPath. Drive and/or Directory Does Not Exist.");
    else
      Message("SubPath Specification Already Exists on Path.");
    again = Ask("Do you wish to ReEdit the Path.");
    ClearPromptLines();
  } else {
    if (ActivePath.str() != EditPath.str()) {
      EditPath = ActivePath == kNoPath ? std::string_view() : std::string_view(ActivePath);
      RedrawEditField();
    }
    const bool accepted = Ask("Confirm Acceptance of Edit.");
    ClearPromptLines();
    if (accepted) {
      edit.store();
      if (common::GetEnvVariable(common::MasterEnvBlock, "PATH") != EditPath.str()) {
        if (Ask("Make this your Active Path.")) MakeActive(edit.activation());
        ClearPromptLines();
      }
    } else {
      again = Ask("Do you wish to ReEdit the Path.");
      ClearPromptLines();
    }
  }
  // The validation's use of ActivePath undone.
  ActivePath = std::string_view(MasterPath());
  return again;
}

}  // namespace

void SetPathEditKeys(std::string_view path) {
  kit::EditLastCommand = kit::cmd::None;
  HintF1 = HintF2 = HintF3 = true;
  kit::CursorHide();
  ReadActivePath();
  (void)kit::BindEditKey(kit::keys::AltEsc, kit::cmd::EditAbandon);
  HintF1 = false;
  const bool has_path = !IsNoPath(ActivePath);
  if (has_path && ActivePath.str() != common::UnscrambleText(path)) {
    if (!kit::BindEditKey(kit::keys::F2, kTakeActivePath)) HintF2 = false;
  } else {
    HintF2 = false;
    (void)kit::BindEditKey(kit::keys::F2, kit::cmd::None);
  }
  if (has_path) {
    if (!kit::BindEditKey(kit::keys::F3, kTakeEmptyPath)) HintF3 = false;
  } else {
    HintF3 = false;
    (void)kit::BindEditKey(kit::keys::F3, kit::cmd::None);
  }
}

void ShowEditKeyHints() {
  if (!ShowKeyHintLine("<F2> Current Path  ", "<F3> Null Path  ")) return;
  ShowPathUnderTitle(PathEditRow + 3, " Current Path ", ActivePath, PathLength);
  kit::PlaceCursorInWindow(PathEditRow, PathEditColumn + int(EditPath.size()));
}

void ClearPromptLines() {
  kit::PutTextInWindow(std::string(65, ' '), PathEditRow + 1, PathEditColumn, common::MainColor);
  kit::PutTextInWindow(std::string(45, ' '), kit::ScreenRows - 5, kit::ScreenColumns / 2 - 18,
                       common::PathPromptColor);
  kit::CursorHide();
}

void RunPathEditor(const StoredPathEdit& edit) {
  kit::CursorHide();
  common::WorkWindowHeight = std::uint8_t(kit::ScreenRows - 2);
  common::OpenWorkWindow(edit.window_title);
  kit::EditUpperCaseInput = true;
  kit::EditClearOnFirstKey = false;
  kit::EditCoordsInWindow = true;
  if (kit::ScreenColumns == 80) kit::EditVisibleWidth = 76;
  if (kit::ScreenColumns == 132) kit::EditVisibleWidth = 128;
  PathEditRow = std::uint8_t(kit::ScreenRows / 2 - 2);
  PathEditColumn = 2;
  if (kit::ScreenColumns != 80 && kit::ScreenColumns != 132) {
    common::ShowWidthErrorBox(ProgramTitleText());
  } else {
    while (EditPass(edit)) {
    }
  }
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

}  // namespace lb::pathman
