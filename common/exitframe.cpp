/*
 * Ends a run in a uniform way, driven by a table that gives each exit kind its exit code, steps,
 * hook and text. ErrorExit is the planned way out: it looks up the row through ProgramExits, logs
 * if the row asks for it, runs the steps and then halts or hands over to TerminateWithMessage.
 * ProgramExitHandler sits on the run-time exit chain, and uses InErrorExit to tell whether
 * ErrorExit was already at work; if not, it reports the end itself. Programs change the behaviour
 * through Hooks and their own ExitTable.
 */
#include "common/exitframe.h"

#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/frame_windows.h"
#include "common/propercase.h"
#include "common/scramble.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"

namespace lb::common {

namespace {

// The module's own names for its state.
bool& InErrorExit = frame_state.InErrorExit;
bool& InExitHandler = frame_state.InExitHandler;
bool& ThankYouShown = frame_state.ThankYouShown;
runtime::ExitProcedure& SavedExitChain = frame_state.SavedExitChain;

using enum ExitStep;
using enum ExitEnding;
using K = ExitKind;
using H = FrameHooks;

constexpr std::string_view kFatalText = "... Fatal Error! Program Aborted!";

// clang-format off
constexpr ExitCodeRow kFrameRows[] = {
    {K::Success,          0,   false, {Hook, ThankYou, None},      &H::OnExitSuccess,     Halt, ""},
    {K::ProgramVariable,  1,   true,  {None, None, None},          nullptr, Message, ""},  // ExitText
    {K::NotOnPath,        2,   true,  {None, None, None},          nullptr, Message,
     "... Environment Variable Error and/or EXE File Not On Path"},
    {K::OptionError,      3,   false, {Separator, None, None},     nullptr, Message,
     "... Command Line Option Error"},
    {K::InvalidSelection, 4,   true,  {None, None, None},          nullptr, Message,
     "... Invalid Option/Selection Error, or problem with same."},
    {K::FileLost,         5,   true,  {Hook, None, None},          &H::OnExitFileLost,    Message,
     "... File(\"s\") Lost or Missing"},
    {K::DirInvalid,       6,   true,  {Hook, None, None},          &H::OnExitDirInvalid,  Message,
     "... <DIR> is no longer valid"},
    {K::FileCorrupt,      7,   true,  {Hook, None, None},          &H::OnExitFileCorrupt, Message,
     "... File(\"s\") Corrupted"},
    {K::ChildFailed,      10,  true,  {TrimMode0, None, None},     nullptr, Message,
     "... Sub-Process Execution Error"},
    {K::NoMemory,         20,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Insufficient (or Allocation of) Memory Error"},
    {K::EnvTooSmall,      21,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Insufficient \"DOS\" Environment"},
    {K::NoDiskSpace,      22,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Insufficient Disk Space Available"},
    {K::NoHardware,       23,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Insufficient Hardware Available"},
    {K::EnvWriteFailed,   40,  true,  {None, None, None},          nullptr, Message,
     "... Error Setting \"DOS\" Environment"},
    {K::EnvReadFailed,    41,  true,  {None, None, None},          nullptr, Message,
     "... Error Reading \"DOS\" Environment"},
    {K::UsageShown,       60,  false, {Separator, ThankYou, None}, nullptr, Halt, ""},
    {K::UserAbort,        70,  false, {Hook, None, None},          &H::OnExitUserAbort,   Message,
     "... User Aborted!"},
    {K::NothingToDo,      80,  false, {Hook, None, None},          &H::OnExitNothingToDo, NothingToDo,
     ""},
    {K::OutOfRange,       96,  true,  {HideCursor, Hook, None},    &H::OnExitRange,       Message,
     "... Value Not in Accepted Range or a Capacity has been reached"},
    {K::NoStackSpace,     97,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Insufficient \"(or Allocation of)\" Stack Space Error"},
    {K::HardwareError,    98,  true,  {None, None, None},          nullptr, Message,
     "... Hardware Error"},
    {K::UnknownDiskSize,  99,  true,  {HideCursor, None, None},    nullptr, Message,
     "... Unrecognized Computer Disk Size encountered"},
    {K::Unequal,          100, false, {HideCursor, Hook, None},    &H::OnExitUnequal,     Message,
     "... \"UnEqual\" or Invalid Comparison"},
    {K::CompareOkay,      101, false, {HideCursor, Hook, BeepOff}, &H::OnExitCompareOkay, Message,
     "... Comparison Okay"},
    {K::Fatal,            999, true,  {Separator, None, None},     nullptr, Message, kFatalText.data()},
};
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
      // TerminateWithMessage sounds the alarm only while this is set, so a kind with this step,
      // such as CompareOkay, ends silently.
      BeepOnError = false;
      break;
    case Hook:
      // KindHook gives null for a row without a hook, and the step then does nothing.
      if (HookProc hook = KindHook(kind)) hook();
      break;
  }
}

// The first steps of both ends of a run: the hooks, the end-of-run settings; then the row.
const ExitCodeRow& EnterEnd(ExitKind kind) {
  Hooks.OnErrorExitEntry();
  Hooks.CloseMainWindows();
  kit::CursorUnderline();
  // Tells ProgramExitHandler that this end is already being dealt with, so it does not report the
  // run as fatal as well.
  InErrorExit = true;
  // With the extra line and the screen clearing off, TerminateWithMessage leaves standing what the
  // hooks and steps have written.
  SetExtraLineOnExit(false);
  SetClearScreenOnExit(false);
  SetQuotedProperCase(true);
  return ExitCodeTable(kind);
}

bool LogsRow(const ExitCodeRow& row) {
  return row.Logged && !ProgramExits->LogsNothing;
}

void LogKind(ExitKind kind) {
  // This entry has to come first: it carries the pending run-time code and address and clears
  // them, so the next one shows a zero code.
  LogError(std::uint16_t(kind), "");
  // Code 0 keeps a number off the line, and the text, here "S0:0H", is what makes LogError write
  // the entry at all.
  LogError(0, "S" + std::to_string(kStatusWord) + ":" + std::to_string(kStatusValue) + "H");
}

// The steps run in row order. For CompareOkay the cursor is hidden, the hook runs, and only then
// is the beep turned off.
void RunSteps(const ExitCodeRow& row, ExitKind kind) {
  for (ExitStep step : row.Steps) RunStep(step, kind);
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

// The drive results and the kinds without a name.
const ExitTable FrameExitTable{
    kFrameRows,
    nullptr,
    {K{}, 999, false, {None, None, None}, nullptr, Message, kFatalText.data()}};

// A program's own rows are searched first, then those of its Base, so a program lists only the
// kinds it changes. Beyond is used only by the last table in the chain: a table with a Base
// returns whatever that Base finds, even the Base's own Beyond. The result refers into the table
// and must not outlive it.
const ExitCodeRow& ExitTable::Row(ExitKind kind) const {
  for (const ExitCodeRow& row : Rows)
    if (row.Kind == kind) return row;
  return Base ? Base->Row(kind) : Beyond;
}

const ExitCodeRow& ExitCodeTable(ExitKind kind) {
  return ProgramExits->Row(kind);
}

// The ProgramVariable text holds the program's name, known only at run time, so it is put together
// here and its row leaves the text empty.
std::string ExitText(ExitKind kind) {
  if (kind == ExitKind::ProgramVariable) {
    if (ProgName.empty()) return "... \"DOS\" Environment Variable. Check \"LBCFG\" Value";
    return "... \"DOS\" Environment Variable. Check \"" + ProgName.str() + "\" or \"LBCFG\" Value";
  }
  return ExitCodeTable(kind).Text;
}

// The row holds a pointer to a member of FrameHooks, not a function. It is resolved against Hooks
// at each call, so a hook replaced by a program is picked up without a change to the table.
HookProc KindHook(ExitKind kind) {
  HookProc FrameHooks::*slot = ExitCodeTable(kind).Hook;
  return slot ? Hooks.*slot : nullptr;
}

void ErrorExit(ExitKind kind) {
  const ExitCodeRow& row = EnterEnd(kind);
  if (LogsRow(row)) LogKind(kind);
  RunSteps(row, kind);
  // This call does not return, so only the Halt and NothingToDo endings get past it. FileLost, for
  // example, is logged, runs its hook and leaves here with exit code 5.
  if (row.Ending == Message) TerminateWithMessage(ExitText(kind), row.ErrorLevel);
  if (row.Ending == NothingToDo) kit::ConsoleWriteLn(kNothingToDoLine);
  // RestoreAttrAndHalt ends the program itself; the plain EndProgram below serves programs without
  // that option.
  if (ProgramExits->HaltRestoresAttribute) RestoreAttrAndHalt(row.ErrorLevel);
  runtime::EndProgram(row.ErrorLevel);
}

// The counterpart of ErrorExit for a run that is already ending. It ignores the row's Ending and
// exit code and returns, so that ProgramExitHandler can finish its own work.
void ReportEndedRun(ExitKind kind) {
  const ExitCodeRow& row = EnterEnd(kind);
  if (LogsRow(row)) {
    // The log entry clears the ended run's code and address, which ReportRuntimeError is to
    // describe: they are put back for it.
    const std::uint16_t code = runtime::ProgramExitCode;
    const platform::FarPtr address = runtime::RunErrorAddress;
    LogKind(kind);
    runtime::ProgramExitCode = code;
    runtime::RunErrorAddress = address;
  }
  RunSteps(row, kind);
  ReportRuntimeError();
  DrawSeparatorLine();
}

void ProgramExitHandler() {
  Hooks.CloseAllWindows();
  // Puts back the procedure that was installed before this one, which takes this handler off the
  // chain.
  runtime::ExitChain = SavedExitChain;
  if (!InErrorExit) {
    // The ended run's exit code stays the run's result; the report only describes it.
    std::uint16_t ended_with = runtime::ProgramExitCode;
    InExitHandler = true;
    ReportEndedRun(ExitKind::Fatal);
    runtime::ProgramExitCode = ended_with;
  }
  // ReportEndedRun has already closed with a rule; this one is for a run that came through
  // ErrorExit.
  if (!InExitHandler) DrawSeparatorLine();
  runtime::RunErrorAddress = {};
  Hooks.OnProgramExit();
  std::string above = kit::GetTextAt(kit::CursorRowOnScreen() - 1, 1, kit::ScreenColumns);
  // When the row above is a full rule, a line break sets later output apart from it.
  if (above == std::string(std::size_t(kit::ScreenColumns), char(0xC4))) kit::ConsoleWriteLn();
  RestoreStartupAttribute();
  kit::CursorUnderline();
  kit::ResetToBaseAttribute();
  kit::RefreshVideoState();
  if (DisplayDiagnostics) ShowDisplayDiagnostics();
}

// Call this once: a second call would save ProgramExitHandler as its own predecessor and lose the
// earlier procedure.
void InstallProgramExitHandler() {
  SavedExitChain = runtime::ExitChain;
  runtime::ExitChain = &ProgramExitHandler;
}

void ShowThankYou() {
  // Both a table step and a program may ask for the thanks; only the first call shows them.
  if (ThankYouShown) return;
  DrawSeparatorLine();
  std::string title = kit::StripBoth(UnscrambleText(ProgramTitle));
  int width = kit::ScreenColumns;
  if (width > 80) {
    kit::ConsoleWrite(kit::CenterInField("Thank You for using... " + title, width));
  } else {
    // Padding makes the heading as wide as the stored title, so it starts near the title's left
    // edge. With a stored length of 40 on 80 columns, its 22 characters follow 20 blanks instead
    // of 29.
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
  // Clearing both makes a second call print nothing; a caller that still needs the code must save
  // it first, as ProgramExitHandler does.
  runtime::ProgramExitCode = 0;
  runtime::RunErrorAddress = {};
}

void SaveStartupAttribute() {
  // Must be read before the next line overwrites it. A second call would save 0x0B and lose the
  // attribute the program started with.
  SavedAttribute = kit::ActiveTextAttribute;
  kit::ActiveTextAttribute = 0x0B;
  kit::BaseTextAttribute = 0x0B;
}

void RestoreStartupAttribute() {
  kit::BaseTextAttribute = SavedAttribute;
  kit::ActiveTextAttribute = SavedAttribute;
}

void RestoreAttrAndHalt(std::uint16_t code) {
  RestoreStartupAttribute();
  runtime::EndProgram(code);
}

}  // namespace lb::common
