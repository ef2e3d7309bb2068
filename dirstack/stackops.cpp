#include "dirstack/stackops.h"

#include <string>

#include "common/dirspec.h"
#include "common/exitframe.h"
#include "common/scramble.h"
#include "dirstack/cmdline.h"
#include "dirstack/promptmode.h"
#include "dirstack/stackfile.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::dirstack {

namespace {

using common::ExitKind;

// The operation each ReturnState runs, from the command line and from the prompt mode.
struct StackOperation {
  std::uint8_t return_state;
  void (*run)();
};
constexpr StackOperation kOperations[] = {
    {state::Save, &SaveCurrentDir},         {state::Restore, &RestoreLastDir},
    {state::Delete, &DeleteSavedDirs},      {state::View, &ViewSavedDirs},
    {state::Original, &RestoreOriginalDir}, {state::Specific, &RestoreDirLevel},
};

void ChangeTo(std::string_view dir) {
  runtime::ChangeDirectory(dir);
  // The change is not verified; nothing is left pending.
  (void)runtime::TakeIoResult();
}

// The end of an operation outside the prompt mode; in it the operation returns.
void EndUnlessPrompt(ExitKind kind) {
  if (!PromptMode) common::ErrorExit(kind);
}

// The end of a failed operation: in the prompt mode the report, else the kind.
void Fail(ExitKind kind) {
  if (PromptMode) {
    ReportPromptFailure();
    return;
  }
  common::ErrorExit(kind);
}

// A change of the stack that FOLDBACK.DAT could not take is no success: the stack is put back
// as it was, in memory and (as far as the file can still be written) on disk, and the run ends
// as a hardware error; the prompt mode reports it and goes on.
void FailUnstored(const DirStackRecord& before) {
  DirStack = before;
  WorkLevel = DirStack.Count;
  if (DirStack.Count > 0) {
    (void)WriteDirStack();
  } else if (StackFileExists()) {
    (void)EraseStackFile();  // a file begun for the first level holds nothing
  }
  if (PromptMode) {
    ReportPromptFailure(true);
    return;
  }
  common::ErrorExit(ExitKind::HardwareError);
}

// Stores the stack after a restore took levels off: the record rewritten, and the file erased
// when no level is left. False when either step failed.
bool StoreTakenLevels() {
  if (!WriteDirStack()) return false;
  return WorkLevel != 0 || EraseStackFile();
}

// True when FOLDBACK.DAT is there; otherwise the failure of a missing file, reported or ended.
bool StackThere() {
  if (StackFileExists()) return true;
  Fail(ExitKind::FileLost);
  return false;
}

// Whether a restore takes the text as a directory: what DirSpecExists would not empty.
bool Restorable(std::string dir) {
  common::NormaliseDirSpec(dir);
  return !dir.empty();
}

// The start of a restore: the current directory remembered.
void NoteStartDir() {
  ReadCurrentDir();
  StartDirText = DirWorkText.str();
}

// The common end of the restores, once the level is off the stack: nothing to do when it is
// the current directory, else a change to it when it exists. `empty_kind` is the kind of a
// target that is empty after DirSpecExists.
void ChangeToTarget(ExitKind empty_kind) {
  if (StartDirText == DirWorkText.str()) {
    EndUnlessPrompt(ExitKind::NothingToDo);
    return;
  }
  std::string target = DirWorkText.str();
  const bool exists = common::DirSpecExists(target);
  DirWorkText = target;
  if (!exists) {
    Fail(DirWorkText.empty() ? empty_kind : ExitKind::DirInvalid);
    return;
  }
  ChangeTo(kit::ShortenPathTo83(DirWorkText.str()));
  EndUnlessPrompt(ExitKind::Success);
}

}  // namespace

void SaveCurrentDir() {
  WorkLevel = 0;
  ReadCurrentDir();
  WorkLevel = DirStack.Count;
  if (DirStack.Count >= MaxDirLevels) {
    Fail(ExitKind::OutOfRange);
    return;
  }
  // A directory the restores would refuse (a dot in its name) is not stored: it would cost
  // the whole file at the restore.
  if (!Restorable(DirWorkText.str())) {
    if (PromptMode) {
      ReportPromptFailure(true);
      return;
    }
    common::ErrorExit(ExitKind::DirInvalid);
  }
  const DirStackRecord before = DirStack;
  ++WorkLevel;
  DirStack.Count = WorkLevel;
  SetLevelStored(WorkLevel, common::ScrambleText(DirWorkText.str()));
  // Nothing saved is reported as saved, and the caller then stays where it is.
  if (!WriteDirStack()) return FailUnstored(before);
  ChangeDirAfterSave();
  EndUnlessPrompt(ExitKind::Success);
}

void ChangeDirAfterSave() {
  if (runtime::CommandLineArgumentCount() < 2) return;
  std::string target = kit::ShortenPathTo83(runtime::CommandLineArgument(2));
  // The backslash that ends a directory goes; a drive's root keeps its own, and a bare drive
  // names its root, not the directory current there.
  if (target.size() > 3 && target.back() == '\\') target.pop_back();
  if (target.size() == 2 && target[1] == ':') target += '\\';
  if (common::DirSpecExists(target)) ChangeTo(target);
}

void RestoreLastDir() {
  if (!StackThere()) return;
  NoteStartDir();
  const DirStackRecord before = DirStack;
  WorkLevel = DirStack.Count;
  DirWorkText = LevelPlain(WorkLevel);
  // A file that holds no level (not one FOLDBACK wrote) has nothing to take off.
  if (WorkLevel > 0) {
    ClearLevel(WorkLevel);
    --WorkLevel;
  }
  DirStack.Count = WorkLevel;
  if (!StoreTakenLevels()) return FailUnstored(before);
  ChangeToTarget(ExitKind::FileCorrupt);
}

void DeleteSavedDirs() {
  if (!StackFileExists()) {
    EndUnlessPrompt(ExitKind::NothingToDo);
    return;
  }
  const DirStackRecord before = DirStack;
  ClearDirStack();
  WorkLevel = 0;
  if (!EraseStackFile()) return FailUnstored(before);
  EndUnlessPrompt(ExitKind::Success);
}

void ViewSavedDirs() {
  if (!StackThere()) return;
  WorkLevel = DirStack.Count;
  if (!PromptMode) OpenTitleWindow();
  OpenResultFrame();
  kit::BlankWindow();
  kit::ConsoleWriteLn();
  const int inner = kit::ScreenColumns - 2;
  kit::ConsoleWriteLn(
      kit::BlankPadRight(" " + common::UnscrambleText(common::ProgramTitle), inner) +
      kit::BlankPadRight(" FOLDBACK -View Okay! Saved Drive and <DIR> Info is...", inner));
  for (int i = 1; i <= WorkLevel; ++i) {
    DirWorkText = LevelPlain(i);
    kit::ConsoleWriteLn("  " + kit::EnsureTrailingBackslash(kit::ShortenPathTo83(DirWorkText)));
  }
  CloseResultAfterKey();
  if (PromptMode) return;
  kit::DestroyTextWindow(TitleWindow);
  kit::ConsoleWriteLn(
      kit::BlankPadRight(common::UnscrambleText(common::ProgramTitle), kit::ScreenColumns) +
      "FOLDBACK -View Okay!  Drive and <DIR> Successfully Displayed.");
  common::ErrorExit(ExitKind::Success);
}

void RestoreOriginalDir() {
  if (!StackThere()) return;
  NoteStartDir();
  const DirStackRecord before = DirStack;
  WorkLevel = 1;
  DirWorkText = LevelPlain(1);
  ClearDirStack();
  WorkLevel = 0;
  if (!EraseStackFile()) return FailUnstored(before);
  ChangeToTarget(ExitKind::FileCorrupt);
}

void RestoreDirLevel() {
  if (!StackThere()) return;
  NoteStartDir();
  WorkLevel = DirStack.Count;
  if (SpecificLevel > WorkLevel || SpecificLevel < 1) {
    Fail(ExitKind::OutOfRange);
    return;
  }
  const DirStackRecord before = DirStack;
  DirWorkText = LevelPlain(SpecificLevel);
  DirStack.Count = std::uint8_t(SpecificLevel - 1);
  for (int n = SpecificLevel; n <= WorkLevel; ++n) ClearLevel(n);
  WorkLevel = DirStack.Count;
  if (WorkLevel == 0) ClearDirStack();
  if (!StoreTakenLevels()) return FailUnstored(before);
  // Unlike the other two restores, an empty target is an invalid directory here.
  ChangeToTarget(ExitKind::DirInvalid);
}

bool RunStackOperation() {
  for (const StackOperation& o : kOperations) {
    if (o.return_state != ReturnState) continue;
    o.run();
    return true;
  }
  return false;
}

}  // namespace lb::dirstack
