#include "pathman/cmdline.h"

#include <string>
#include <string_view>

#include "common/configfile.h"
#include "common/dirspec.h"
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "pathman/pathmodel.h"
#include "pathman/pathstore.h"
#include "pathman/setup_screen.h"
#include "runtime/args.h"

namespace lb::pathman {

namespace {

constexpr std::string_view kNoPathname = "No Pathname provided";
constexpr char kHorizontalRule = char(0xC4);

void Line(std::string_view text = {}) {
  kit::ConsoleWriteLn(text);
}

void Fail(std::string_view reason) {
  CmdError = reason;
  CmdOK = false;
}

// The option without its letter.
void DropOptionLetter() {
  CmdArg = std::string_view(CmdArg).substr(CmdArg.empty() ? 0 : 1);
}

// Each sub-path in 8.3 form on its own: a ";" does not end a component for the kit, so a
// long last component of one sub-path would otherwise swallow the next one's drive.
std::string ShortenSubPaths(std::string_view paths) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    std::size_t stop = paths.find(';', start);
    out += kit::ShortenPathTo83(paths.substr(start, stop - start));
    if (stop == std::string_view::npos) return out;
    out += ';';
    start = stop + 1;
  }
}

// A lone letter typed after + or - names a drive's root; "\" and "." are sub-paths already
// (the root of the current drive, the current directory) and stay as they are.
void CompleteDriveLetter() {
  if (CmdArg.size() == 1 && CmdArg[0] != '\\' && CmdArg[0] != '.') CmdArg += ":\\";
}

// The sub-paths of the cleaned ActivePath that `before` (a cleaned path) does not hold, joined.
std::string SubPathsBeyond(std::string_view before) {
  std::string added;
  for (int i = 1; i <= SubPathCount; ++i) {
    const std::string entry = SubPathTable[std::size_t(i)];
    bool there = false;
    for (int w = 1, n = kit::CountWords(before, ";"); w <= n && !there; ++w)
      there = kit::NthWord(w, before, ";") == entry;
    if (!there) added += (added.empty() ? "" : ";") + entry;
  }
  return added;
}

void ReportNewPath() {
  ReadActivePath();
  Line("Current Path is... ");
  Line(ActivePath);
}

// The error lines, then the end of the run; or, when FullProgramOnError is on, the notice and
// a rule across the screen, and the menus follow.
void AbortOrInvokeFullProgram() {
  ShowInvalidSyntax();
  if (!FullProgramOnError) common::ErrorExit(common::ExitKind::OptionError);
  common::Hooks.ShortPause();
  Line("...Full Program Invoked");
  kit::ConsoleWrite(std::string(std::size_t(kit::ScreenColumns), kHorizontalRule));
  kit::PauseMs(50);
}

}  // namespace

bool IsOptionLetter(char c) {
  return std::string_view("+-?CHP").find(c) != std::string_view::npos;
}

void BuildCmdArg() {
  CmdArg = std::string_view();
  CmdError = std::string_view();
  CmdOK = true;
  CmdArg = std::string_view(runtime::CommandLineArgument(1));
  if (CmdArg.size() == 1) CmdArg += runtime::CommandLineArgument(2);
  CmdArg = std::string_view(kit::UpperString(CmdArg));
}

// Before the configuration is read FullProgramOnError still holds its initial value, so an
// invalid letter is only noted here: RunPathOption reports it once, by the configured value.
void CheckPathOption() {
  BuildCmdArg();
  if (CmdArg == "?") ShowSyntax();
  if (CmdArg.empty()) return;
  char first = CmdArg[0];
  if (!IsOptionLetter(first)) {
    Fail(kInvalidOption);
    if (!FullProgramOnError) {
      ShowInvalidSyntax();
      common::ErrorExit(common::ExitKind::OptionError);
    }
    return;
  }
  if (first == 'H' || first == '?') ShowSyntax();
}

void RunPathOption() {
  BuildCmdArg();
  if (CmdArg.empty() || !IsOptionLetter(CmdArg[0])) {
    Fail(kInvalidOption);
    return AbortOrInvokeFullProgram();
  }
  common::Hooks.ShortPause();
  switch (CmdArg[0]) {
    case 'C':
      LoadOptionsAndPath();
      EditSetup();
      break;
    case 'H':
    case '?':
      ShowSyntax();
    case 'P':
      LoadOptionsAndPath();
      LoadPathStoreWithNotice();
      SelectPathCommand();
      break;
    case '+':
      LoadOptionsAndPath();
      AddSubPathCommand();
      break;
    case '-':
      LoadOptionsAndPath();
      RemoveSubPathCommand();
      break;
  }
  if (CmdOK) common::ErrorExit(common::ExitKind::Success);
  AbortOrInvokeFullProgram();
}

void ShowSyntax() {
  common::DrawSeparatorLine();
  Line("Syntax... ");
  Line("TRAILMAP [option]");
  for (std::string_view line : kSharedUsageLines) Line(line);
  common::ErrorExit(common::ExitKind::UsageShown);
}

void ShowInvalidSyntax() {
  ShowInvalidSyntax(!FullProgramOnError);
}

void ShowInvalidSyntax(bool program_aborted_line) {
  std::string line = kit::FileNamePart(runtime::CommandLineArgument(0)) + " " +
                     runtime::CommandLineArgument(1) + " " + runtime::CommandLineArgument(2);
  CmdArg = std::string_view(line);
  if (!CmdError.empty()) CmdError += "...";
  Line("Invalid Syntax... " + CmdError.str());
  Line(line);  // whole, though CmdArg keeps only 127 characters of it
  if (program_aborted_line) Line("...Program Aborted!");
}

void SelectPathCommand() {
  DropOptionLetter();
  std::string id = CmdArg;
  while (id.size() > 1 && id[0] == '0') id.erase(0, 1);
  CmdArg = std::string_view(id);
  if (id.empty()) return Fail("No Path Id given");
  long n = -1;
  if (id.size() > 1 || !kit::ParseInteger(id, n) || n < 0 || n > 8)
    return Fail("Invalid Path Id given");

  bool to_default = n == 0 || n == 8;
  const std::string stored =
      common::UnscrambleText(to_default ? DefaultPath : SelectPath[std::size_t(n)]);
  // Nothing stored under the id (or no store at all): taking it would wipe PATH on a typo.
  // Only the exact marker is an empty slot; any other text is a path of that text.
  const std::string word = kit::StripBoth(stored);
  if (word.empty() || word == kNoPath) return Fail("No Path stored under Path Id " + id);

  PathText old = ActivePath;
  ActivePath = std::string_view(stored);
  if (ActivePath.str() == old.str()) {
    Line("Current Path and Requested Path are equal. No change required");
    return;
  }
  NormalizePath();
  old = ActivePath;
  ReadActivePath();
  if (ActivePath.str() != old.str()) common::ErrorExit(common::ExitKind::EnvWriteFailed);
  Line("Path succssfully restored to...");
  Line(ActivePath);
}

void AddSubPathCommand() {
  DropOptionLetter();
  // Separators alone name nothing to add.
  if (CmdArg.str().find_first_not_of(';') == std::string::npos) return Fail(kNoPathname);
  CompleteDriveLetter();
  CmdArg = std::string_view(ShortenSubPaths(CmdArg));
  if (ActivePath.size() + 1 + CmdArg.size() > PathText::max_size())
    return Fail("Path Length overflow, unable to add SubPath");
  const std::string before = IsNoPath(ActivePath) ? std::string() : ActivePath.str();
  if (before.empty())
    ActivePath = std::string_view(CmdArg);
  else
    ActivePath = std::string_view(before + ";" + CmdArg.str());

  DeferEnvWrite = true;
  NormalizePath();
  if (InvalidFound) {
    Fail(DupFound ? "Path contains Invalid SubPath Data and Duplicate SubPaths"
                  : "Invalid SubPath. Drive and/or Directory Does Not Exist");
    kit::CursorHide();
    return;
  }
  // The cleaning dropped what is there already; the rest of the request is still added.
  const std::string added = DupFound ? SubPathsBeyond(before) : CmdArg.str();
  if (added.empty()) {
    Line("SubPath " + CmdArg.str() + " already on Current Path");
    kit::CursorHide();
    return;
  }
  NormalizePath();
  Line("SubPath " + added + " succssfully added");
  ReportNewPath();
}

void RemoveSubPathCommand() {
  DropOptionLetter();
  if (CmdArg.empty()) return Fail(kNoPathname);
  CompleteDriveLetter();
  std::string target = kit::ShortenPathTo83(CmdArg);
  if (target.size() > 3 && target.ends_with('\\')) target.pop_back();
  CmdArg = std::string_view(target);

  std::string path = ActivePath;
  if (!RemovePathEntry(path, target)) {
    Line("Cannot remove " + target + ", not on Current Path");
    return;
  }
  ActivePath = std::string_view(path);

  NormalizePath();
  Line("SubPath " + target + " succssfully deleted");
  ReportNewPath();
}

void LoadPathStoreWithNotice() {
  if (PathStoreLoaded) return;
  PrepareStoreRead();
  kit::ConsoleWrite("\rReading Default Data from Disk");
  LoadPathStore();
  kit::ConsoleWrite("\r" + std::string(31, ' ') + "\r");
}

void ReadOptions() {
  common::ClearProtection(common::HomeFile(common::kConfigFileName));
  common::MaintainConfigFile(common::HomeDir);
  ReadPathSection();
}

void LoadOptionsAndPath() {
  if (!OptionsLoaded) ReadOptions();
  ReadActivePath();
  NormalizePath();
}

}  // namespace lb::pathman
