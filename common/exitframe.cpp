#include "common/exitframe.h"

#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/frame_windows.h"
#include "common/scramble.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"

namespace lb::common {

namespace {

using enum ExitStep;

using enum ExitEnding;

// clang-format off
const ExitCodeRow kRows[] = {
    /*  0 */ {0,   false, {Hook, ThankYou, None},        Halt, ""},
    /*  1 */ {1,   true,  {None, None, None},            Message, ""},  // see ExitText
    /*  2 */ {2,   true,  {None, None, None},            Message,
              "... Environment Variable Error and/or EXE File Not On Path"},
    /*  3 */ {3,   false, {Separator, None, None},       Message, "... Command Line Option Error"},
    /*  4 */ {4,   true,  {None, None, None},            Message,
              "... Invalid Option/Selection Error, or problem with same."},
    /*  5 */ {5,   true,  {Hook, None, None},            Message,
              "... File(\"s\") Lost or Missing"},
    /*  6 */ {6,   true,  {Hook, None, None},            Message, "... <DIR> is no longer valid"},
    /*  7 */ {7,   true,  {Hook, None, None},            Message, "... File(\"s\") Corrupted"},
    /*  8 */ {10,  true,  {TrimMode0, None, None},       Message,
              "... Sub-Process Execution Error"},
    /*  9 */ {20,  true,  {HideCursor, None, None},      Message,
              "... Insufficient (or Allocation of) Memory Error"},
    /* 10 */ {21,  true,  {HideCursor, None, None},      Message,
              "... Insufficient \"DOS\" Environment"},
    /* 11 */ {22,  true,  {HideCursor, None, None},      Message,
              "... Insufficient Disk Space Available"},
    /* 12 */ {23,  true,  {HideCursor, None, None},      Message,
              "... Insufficient Hardware Available"},
    /* 13 */ {40,  true,  {None, None, None},            Message,
              "... Error Setting \"DOS\" Environment"},
    /* 14 */ {41,  true,  {None, None, None},            Message,
              "... Error Reading \"DOS\" Environment"},
    /* 15 */ {60,  false, {Separator, ThankYou, None},   Halt, ""},
    /* 16 */ {70,  false, {Hook, None, None},            Message, "... User Aborted!"},
    /* 17 */ {80,  false, {Hook, None, None},            NothingToDo, ""},
    /* 18 */ {96,  true,  {HideCursor, Hook, None},      Message,
              "... Value Not in Accepted Range or a Capacity has been reached"},
    /* 19 */ {97,  true,  {HideCursor, None, None},      Message,
              "... Insufficient \"(or Allocation of)\" Stack Space Error"},
    /* 20 */ {98,  true,  {None, None, None},            Message, "... Hardware Error"},
    /* 21 */ {99,  true,  {HideCursor, None, None},      Message,
              "... Unrecognized Computer Disk Size encountered"},
    /* 22 */ {100, false, {HideCursor, Hook, None},      Message,
              "... \"UnEqual\" or Invalid Comparison"},
    /* 23 */ {101, false, {HideCursor, Hook, BeepOff},   Message, "... Comparison Okay"},
};
constexpr ExitCodeRow kFatal{999, true, {Separator, None, None}, Message,
                             "... Fatal Error! Program Aborted!"};
// Kinds 24 to 27 and 29 to 255.
constexpr ExitCodeRow kFatalUnlogged{999, false, {None, None, None}, Message,
                                     "... Fatal Error! Program Aborted!"};
// clang-format on

constexpr std::string_view kNothingToDoLine = "ERROR: 80 ... Nothing to do";

// The status word and value of the second log entry; nothing in the set changes them.
constexpr std::uint16_t kStatusWord = 0;
constexpr std::uint32_t kStatusValue = 0;

void RunStep(ExitStep step, ExitKind kind) {
  switch (step) {
    case None:
      break;
    case Separator:
      DrawSeparatorLine();
      break;
    case ThankYou:
      ShowThankYou();
      break;
    case HideCursor:
      kit::CursorHide();
      break;
    case TrimMode0:
      SetExitTrimMode(0);
      break;
    case BeepOff:
      BeepOnError = false;
      break;
    case Hook:
      if (HookProc hook = KindHook(kind)) hook();
      break;
  }
}

}  // namespace

void EmptyHook() {}

void ShortPauseBody() {
  kit::PauseMs(150);
}

void CloseAllWindowsBody() {
  kit::DestroyTextWindow(FramedWindow);
  kit::DestroyTextWindow(MessageWindow);
  kit::DestroyTextWindow(WorkWindow);
  kit::DestroyTextWindow(MainWindow);
}

const ExitCodeRow& ExitCodeTable(ExitKind kind) {
  if (kind < std::size(kRows)) return kRows[kind];
  if (kind == 28) return kFatal;
  return kFatalUnlogged;
}

std::string ExitText(ExitKind kind) {
  if (kind == 1) {
    if (ProgName.empty()) return "... \"DOS\" Environment Variable. Check \"LBCFG\" Value";
    return "... \"DOS\" Environment Variable. Check \"" + ProgName.str() + "\" or \"LBCFG\" Value";
  }
  return ExitCodeTable(kind).Text;
}

HookProc KindHook(ExitKind kind) {
  switch (kind) {
    case 0:
      return Hooks.OnExitSuccess;
    case 5:
      return Hooks.OnExitFileLost;
    case 6:
      return Hooks.OnExitDirInvalid;
    case 7:
      return Hooks.OnExitFileCorrupt;
    case 16:
      return Hooks.OnExitUserAbort;
    case 17:
      return Hooks.OnExitNothingToDo;
    case 18:
      return Hooks.OnExitRange;
    case 22:
      return Hooks.OnExitUnequal;
    case 23:
      return Hooks.OnExitCompareOkay;
    default:
      return nullptr;
  }
}

void ErrorExit(ExitKind kind) {
  Hooks.OnErrorExitEntry();
  Hooks.CloseMainWindows();
  kit::CursorUnderline();
  InErrorExit = true;
  SetExtraLineOnExit(false);
  SetClearScreenOnExit(false);
  SetQuotedProperCase(true);
  const ExitCodeRow& row = ExitCodeTable(kind);
  if (row.Logged) {
    // In the report-only pass the log entry would clear the ended run's code and address
    // before ReportRuntimeError describes them, so they are put back for it.
    std::uint16_t code = runtime::ProgramExitCode;
    platform::FarPtr address = runtime::RunErrorAddress;
    LogError(kind, "");
    LogError(0, "S" + std::to_string(kStatusWord) + ":" + std::to_string(kStatusValue) + "H");
    if (InExitHandler) {
      runtime::ProgramExitCode = code;
      runtime::RunErrorAddress = address;
    }
  }
  for (ExitStep step : row.Steps) RunStep(step, kind);
  if (InExitHandler) {
    ReportRuntimeError();
    DrawSeparatorLine();
    return;
  }
  switch (row.Ending) {
    case Message:
      TerminateWithMessage(ExitText(kind), row.ErrorLevel);
    case Halt:
      runtime::EndProgram(row.ErrorLevel);
    case NothingToDo:
      kit::ConsoleWriteLn(kNothingToDoLine);
      runtime::EndProgram(row.ErrorLevel);
  }
}

void ProgramExitHandler() {
  Hooks.CloseAllWindows();
  runtime::ExitChain = SavedExitChain;
  if (!InErrorExit) {
    // The ended run's exit code stays the run's result; the report only describes it.
    std::uint16_t ended_with = runtime::ProgramExitCode;
    InExitHandler = true;
    ErrorExit(28);
    runtime::ProgramExitCode = ended_with;
  }
  if (!InExitHandler) DrawSeparatorLine();
  runtime::RunErrorAddress = {};
  Hooks.OnProgramExit();
  std::string above = kit::GetTextAt(kit::CursorRowOnScreen() - 1, 1, kit::ScreenColumns);
  if (above == std::string(std::size_t(kit::ScreenColumns), char(0xC4))) kit::ConsoleWriteLn();
  RestoreStartupAttribute();
  kit::CursorUnderline();
  kit::ResetToBaseAttribute();
  kit::RefreshVideoState();
  if (DisplayDiagnostics) ShowDisplayDiagnostics();
}

void InstallProgramExitHandler() {
  SavedExitChain = runtime::ExitChain;
  runtime::ExitChain = &ProgramExitHandler;
}

void ShowThankYou() {
  if (ThankYouShown) return;
  DrawSeparatorLine();
  std::string title = kit::StripBoth(UnscrambleText(ProgramTitle));
  int width = kit::ScreenColumns;
  if (width > 80) {
    kit::ConsoleWrite(kit::CenterInField("Thank You for using... " + title, width));
  } else {
    std::string first = kit::BlankPadRight("Thank You for using...", int(ProgramTitle.size()));
    kit::ConsoleWrite(kit::CenterInField(first, width));
    kit::ConsoleWrite(kit::CenterInField(title, width));
  }
  Hooks.ShortPause();
  DrawSeparatorLine();
  ThankYouShown = true;
}

void ReportRuntimeError() {
  if (runtime::ProgramExitCode == 0) return;
  kit::ConsoleWriteLn("FATAL ERROR: " + kit::HexWord(runtime::ProgramExitCode) + " " +
                      platform::FormatFarPtr(runtime::RunErrorAddress) + "...Program Aborted!");
  runtime::ProgramExitCode = 0;
  runtime::RunErrorAddress = {};
}

void SaveStartupAttribute() {
  SavedAttribute = kit::ActiveTextAttribute;
  kit::ActiveTextAttribute = 0x0B;
  kit::BaseTextAttribute = 0x0B;
}

void RestoreStartupAttribute() {
  kit::BaseTextAttribute = SavedAttribute;
  kit::ActiveTextAttribute = SavedAttribute;
}

}  // namespace lb::common
