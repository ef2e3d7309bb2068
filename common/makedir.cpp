#include "common/makedir.h"

#include "common/color_schemes.h"
#include "common/dirfield.h"
#include "common/dirspec.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::common {

namespace {

// The module's own names for its state.
runtime::ShortString<79>& StartDir = make_dir_state.StartDir;
runtime::ShortString<79>& MakeTarget = make_dir_state.MakeTarget;
runtime::ShortString<79>& MakeDrive = make_dir_state.MakeDrive;
runtime::ShortString<79>& MakeLevel = make_dir_state.MakeLevel;
std::uint16_t& MakeLevelIndex = make_dir_state.MakeLevelIndex;
kit::WindowHandle& MakeDirWindow = make_dir_state.MakeDirWindow;
kit::EntryScreen& DirEntryScreen = make_dir_state.DirEntryScreen;

constexpr std::uint8_t kNoDrive = 14;
constexpr int kFieldPositions = 79, kFieldWidth = 75;

// A directory change whose result is not examined; it leaves nothing pending for later
// file operations.
void ChangeDirectoryUntested(std::string_view dir) {
  runtime::ChangeDirectory(dir);
  (void)runtime::TakeIoResult();
}

// MakeLevel := level (in the normal form the existence test gives it); the level is created
// when it is not there. False when DOS refuses to create it.
bool MakeLevelExist(std::string level) {
  StripPathEnd(level);
  const bool there = DirSpecExists(level);
  MakeLevel = level;
  if (there) return true;
  runtime::MakeSingleDirectory(MakeLevel.str());
  return runtime::TakeIoResult() == 0;
}

void DisposePromptWindow() {
  kit::DestroyTextWindow(MakeDirWindow);
}

}  // namespace

bool MakeDirectoryPath(std::string_view path) {
  MakeDirAbandoned = false;
  StartDir = runtime::CurrentDirectoryOf(0);
  (void)runtime::TakeIoResult();
  MakeTarget = path;
  if (MakeTarget.empty()) {
    std::string answer;
    if (!MakeDirPrompt(answer)) return false;
    MakeTarget = answer;
  }
  const std::string target = MakeTarget.str();
  std::string drive = target.substr(0, 1);
  MakeDrive = drive;
  if (!DirAccessible(drive)) return false;
  const std::string root = target.substr(0, 1) + ":\\";
  ChangeDirectoryUntested(root);  // also makes the drive current

  const int words = kit::CountWords(target, "\\");
  bool last_level = true;  // the change into the last level is due
  if (words >= 2) {
    if (!MakeLevelExist(kit::NthWord(1, target, "\\") + "\\" + kit::NthWord(2, target, "\\")))
      return false;
  } else {
    // A drive alone: no level is examined, so the change goes to the drive's root rather than
    // to a level of an earlier call.
    MakeLevel = root;
  }
  for (MakeLevelIndex = 3; MakeLevelIndex <= words; ++MakeLevelIndex) {
    const std::string word =
        kit::UpperString(kit::StripBoth(kit::NthWord(MakeLevelIndex, target, "\\")));
    if (word.empty()) {
      last_level = false;
      break;
    }
    ChangeDirectoryUntested(MakeLevel);  // into the level above
    if (!MakeLevelExist(MakeLevel.str() + "\\" + word)) return false;
  }
  if (last_level) {
    // A plain file of the last level's name counts as existing: only the change into it
    // shows that no such directory is there.
    runtime::ChangeDirectory(MakeLevel);
    if (runtime::TakeIoResult() != 0) return false;
  }
  if (RestoreDirAfterMake) ChangeDirectoryUntested(StartDir);
  RestoreDirAfterMake = false;
  return true;
}

bool MakeDirPrompt(std::string& dir) {
  if (MakeDirWindow) DisposePromptWindow();
  const int m = kit::ScreenRows / 2;
  // Without memory for the window the prompt goes on without one.
  if (kit::DefineTextWindow(MakeDirWindow, 1, m - 3, kit::ScreenColumns, m + 3, true, true, true,
                            AccentColors[accent::Window], AccentColors[accent::Frame],
                            AccentColors[accent::Header], " Make <DIR> ") &&
      !kit::ShowTextWindow(MakeDirWindow)) {
    DisposePromptWindow();
    return false;
  }
  kit::BlankWindow();
  kit::CursorHide();
  if (!AskDirectoryToCreate(dir)) {
    dir.clear();
    DisposePromptWindow();
    return false;
  }
  dir = kit::UpperString(kit::StripBoth(dir)).substr(0, 79);
  const bool valid = IsValidDirSpec(dir);
  DisposePromptWindow();
  return valid;
}

void SetUpDirEntryScreen() {
  const int m = kit::ScreenRows / 2;
  kit::SetEntryScreenArea(DirEntryScreen, kit::Rect{2, m - 2, kit::ScreenColumns - 1, m + 2}, false,
                          MainColor, MainColor);
  kit::ClearEntryScreenArea(DirEntryScreen);
  kit::SetEntryErrorHook(DirEntryScreen, &ShowEntryError);
}

bool AskDirectoryToCreate(std::string& dir) {
  kit::CursorHide();
  kit::EntryLastCommand = kit::cmd::None;
  runtime::ShortString<79> field;
  SetUpDirEntryScreen();
  kit::PrepareEntryScreen(DirEntryScreen);
  SetUpDirEntryScreen();
  SetDirFieldColors();
  kit::CursorHide();
  AddDirField(DirEntryScreen, "Please enter the Drive and Directory location to create . . .",
              {2, 2}, kFieldPositions, {3, 2}, kFieldWidth, &ValidateDirEntry, field);
  kit::CursorHide();
  if (!kit::BindEntryKey(kit::keys::Enter, kit::cmd::EntryFinish)) return false;
  kit::CursorUnderline();
  const kit::Command command = kit::RunEntryScreen(DirEntryScreen, 0, false);
  kit::FreeEntryScreen(DirEntryScreen);
  // The kit stores the edited value back unless the screen was abandoned.
  dir = field.str();
  if (command == kit::cmd::EntryAbandon) MakeDirAbandoned = true;
  return true;
}

bool ValidateDirEntry(const kit::EntryField& field, std::uint8_t& code, std::string& message) {
  std::string work;
  if (!CheckDirFieldForm(field, kFieldPositions, work, code, message)) return false;
  std::string drive = work.substr(0, 3);
  if (!DirAccessible(drive)) {
    code = kNoDrive;
    message = "Drive specified does not exist.";
    return false;
  }
  return true;
}

void ShowEntryError(kit::EntryScreen&, std::uint8_t, std::string_view message) {
  ShowDirFieldError(4, message, [] { (void)kit::ReadCharKey(); });
  kit::CursorUnderline();
}

}  // namespace lb::common
