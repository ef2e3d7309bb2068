#include "dirstack/results.h"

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

void Line(std::string_view text) {
  kit::ConsoleWriteLn(text);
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
  switch (ReturnState) {
    case state::Save:
      Line("FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.");
      break;
    case state::Restore:
      Line("FOLDBACK -Restore  Okay!  Drive and <DIR> Restored.");
      break;
    case state::Delete:
      Line("FOLDBACK -Delete  Okay!  Drive and <DIR> Info Deleted.");
      break;
    case state::Original:
      Line("FOLDBACK -Original Restore  Okay!  Drive and <DIR> Restored.");
      break;
    case state::Specific:
      Line("FOLDBACK -Specific Restore  Okay!  Drive and <DIR> Restored.");
      break;
    default:
      Line("FOLDBACK -Function Completed Successfully!");
      break;
  }
  common::DrawSeparatorLine();
}

void OnExitFileLost() {
  switch (ReturnState) {
    case state::Restore:
    case state::Original:
    case state::Specific:
      Line("Cannot Restore <DIR>. No Data Saved, Data Deleted, or <DIR> Error.");
      break;
    case state::View:
      Line("Cannot View Saved <DIR>. No Data Saved, Data Deleted, or <DIR> Error.");
      break;
    default:
      break;
  }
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
  switch (ReturnState) {
    case state::Restore:
      Line("FOLDBACK -Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data.");
      break;
    case state::Delete:
      Line("FOLDBACK -Delete  Nothing To Do!  No Drive and <DIR> Saved.");
      break;
    case state::Original:
      Line("FOLDBACK -Original Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data.");
      break;
    case state::Specific:
      Line("FOLDBACK -Specific Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data.");
      break;
    default:
      break;
  }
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
