#include "dirstack/results.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/errorlog.h"
#include "common/propercase.h"
#include "dirstack/cmdline.h"
#include "dirstack/promptmode.h"
#include "dirstack/stackfile.h"
#include "kit/filelookup.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::dirstack {

namespace {

// A hook's line for each state that has one.
struct StateLine {
  std::uint8_t state;
  std::string_view text;
};

constexpr StateLine kSuccessLines[] = {
    {state::Save, "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved."},
    {state::Restore, "FOLDBACK -Restore  Okay!  Drive and <DIR> Restored."},
    {state::Delete, "FOLDBACK -Delete  Okay!  Drive and <DIR> Info Deleted."},
    {state::Original, "FOLDBACK -Original Restore  Okay!  Drive and <DIR> Restored."},
    {state::Specific, "FOLDBACK -Specific Restore  Okay!  Drive and <DIR> Restored."},
};
constexpr std::string_view kOtherSuccess = "FOLDBACK -Function Completed Successfully!";

constexpr std::string_view kCannotRestore =
    "Cannot Restore <DIR>. No Data Saved, Data Deleted, or <DIR> Error.";
constexpr StateLine kFileLostLines[] = {
    {state::Restore, kCannotRestore},
    {state::Original, kCannotRestore},
    {state::Specific, kCannotRestore},
    {state::View, "Cannot View Saved <DIR>. No Data Saved, Data Deleted, or <DIR> Error."},
};

constexpr StateLine kNothingToDoLines[] = {
    {state::Restore, "FOLDBACK -Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data."},
    {state::Delete, "FOLDBACK -Delete  Nothing To Do!  No Drive and <DIR> Saved."},
    {state::Original,
     "FOLDBACK -Original Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data."},
    {state::Specific,
     "FOLDBACK -Specific Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data."},
};

void Line(std::string_view text) {
  kit::ConsoleWriteLn(text);
}

// The line of the current state, or `other` when the state has none.
void StateLineOf(std::span<const StateLine> lines, std::string_view other = {}) {
  for (const StateLine& l : lines) {
    if (l.state == ReturnState) {
      Line(l.text);
      return;
    }
  }
  if (!other.empty()) Line(other);
}

// The closing text of a directory names the directory whole: its separators are no word
// breaks for the proper case.
common::CharSet PathCharacters() {
  common::CharSet chars;
  for (unsigned char c : std::string_view(":<>\\")) chars.set(c);
  return chars;
}

}  // namespace

void OnExitSuccess() {
  if (PromptMode) return;
  StateLineOf(kSuccessLines, kOtherSuccess);
  common::DrawSeparatorLine();
}

void OnExitFileLost() {
  StateLineOf(kFileLostLines);
  common::DrawSeparatorLine();
}

void OnExitDirInvalid() {
  common::AdjustWordDelims(1, PathCharacters());
  if (!DirWorkText.empty()) Line(" " + kit::StripBoth(DirWorkText.str()) + " <DIR> ");
}

void OnExitFileCorrupt() {
  common::DrawSeparatorLine();
  Line("File Corrupted, Deleting <DIR> Data.");
  const std::string name = StackFileName();
  if (kit::PlainFileExists(name)) {
    runtime::DeleteNamedFile(name);
    (void)runtime::TakeIoResult();
  }
  common::DrawSeparatorLine();
}

void OnExitNothingToDo() {
  StateLineOf(kNothingToDoLines);
  common::DrawSeparatorLine();
}

void OnExitRange() {
  switch (ReturnState) {
    case state::Save:
      Line("Currently at Maximum <DIR> Storage, Save Ignored, Program Aborted!");
      break;
    case state::Specific:
      Line("Specified Restore Level has No Currently Stored <DIR> Information.");
      Line("There are Currently " + kit::FormatLong(WorkLevel) +
           " Drive:\\Pathnames Stored. Program Aborted!");
      break;
    default:
      break;
  }
  common::DrawSeparatorLine();
}

}  // namespace lb::dirstack
