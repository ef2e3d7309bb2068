// The program frame: identity fields, the exit kinds and their table, the error exit, the
// exit handler at the head of the exit chain, and the hook slots each program fills.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "kit/module_state.h"
#include "runtime/shortstring.h"
#include "runtime/system.h"

namespace lb::common {

// What a run ends with, passed to ErrorExit. The numbers are those batch files and the error
// log know; every value of the byte is a kind (those without a row take the exit table's last).
enum class ExitKind : std::uint8_t {
  Success = 0,
  ProgramVariable = 1,  // the program-directory variable is wrong
  NotOnPath = 2,        // neither named by a variable nor found along PATH
  OptionError = 3,
  InvalidSelection = 4,
  FileLost = 5,
  DirInvalid = 6,
  FileCorrupt = 7,
  ChildFailed = 8,
  NoMemory = 9,
  EnvTooSmall = 10,
  NoDiskSpace = 11,
  NoHardware = 12,
  EnvWriteFailed = 13,
  EnvReadFailed = 14,
  UsageShown = 15,
  UserAbort = 16,
  NothingToDo = 17,
  OutOfRange = 18,
  NoStackSpace = 19,
  HardwareError = 20,
  UnknownDiskSize = 21,
  Unequal = 22,
  CompareOkay = 23,
  // The drive test's results, which only the drive test's own table gives rows.
  NoDrivesReady = 24,
  DriveAReady = 25,
  DriveBReady = 26,
  BothDrivesReady = 27,
  Fatal = 28,
};
using HookProc = void (*)();

void EmptyHook();
// The frame's bodies of the hooks (TRAILMAP's and TMX's).
void ShortPauseBody();       // 150 ms
void CloseAllWindowsBody();  // FramedWindow, MessageWindow, WorkWindow, MainWindow
// CloseMainWindows and OpenMainWindow are the frame windows', PrintEnvironment the master
// environment's.

// Procedures the frame calls by fixed name. The frame's own bodies are the defaults; a
// program puts its bodies in before its start sections run.
struct FrameHooks {
  HookProc OnErrorExitEntry = &EmptyHook;
  HookProc CloseMainWindows = &::lb::common::CloseMainWindows;
  HookProc CloseAllWindows = &CloseAllWindowsBody;
  HookProc OnProgramExit = &EmptyHook;
  HookProc ShortPause = &ShortPauseBody;
  // The kinds' hooks; the exit table says which kind calls which.
  HookProc OnExitSuccess = &EmptyHook;
  HookProc OnExitFileLost = &EmptyHook;
  HookProc OnExitDirInvalid = &EmptyHook;
  HookProc OnExitFileCorrupt = &EmptyHook;
  HookProc OnExitUserAbort = &EmptyHook;
  HookProc OnExitNothingToDo = &EmptyHook;
  HookProc OnExitRange = &EmptyHook;
  HookProc OnExitUnequal = &EmptyHook;
  HookProc OnExitCompareOkay = &EmptyHook;
  void (*OpenMainWindow)(std::string_view title) = &::lb::common::OpenMainWindow;
  // The listing of a block's strings, as the XE switch shows the master environment.
  void (*PrintEnvironment)(const EnvBlock& env) = &::lb::common::PrintEnvironment;
};

// What ends a run of each kind.
enum class ExitStep : std::uint8_t {
  None,
  Separator,   // DrawSeparatorLine
  ThankYou,    // ShowThankYou
  HideCursor,  // kit CursorHide
  TrimMode0,   // SetExitTrimMode(0)
  BeepOff,     // BeepOnError := false
  Hook,        // the row's hook slot
};
enum class ExitEnding : std::uint8_t {
  Message,      // TerminateWithMessage(text, level)
  Halt,         // the run-time halt with the level
  NothingToDo,  // the fixed line, then the halt
};
struct ExitCodeRow {
  ExitKind Kind;
  std::uint16_t ErrorLevel;
  bool Logged;
  std::array<ExitStep, 3> Steps;
  HookProc FrameHooks::*Hook;  // the slot the Hook step calls; nullptr when none
  ExitEnding Ending;
  const char* Text;  // ProgramVariable's is built from ProgName, see ExitText
};
// The rows of a program's kinds. A kind without a row here takes Base's row, or Beyond
// without a base, so a program with kinds of its own lists only those. The settings below
// hold for the whole table of the running program (ProgramExits), whichever table holds the row.
struct ExitTable {
  std::span<const ExitCodeRow> Rows;
  const ExitTable* Base = nullptr;
  ExitCodeRow Beyond{};
  // The Halt and NothingToDo endings go through RestoreAttrAndHalt.
  bool HaltRestoresAttribute = false;
  // No kind writes an error-log entry.
  bool LogsNothing = false;
  const ExitCodeRow& Row(ExitKind kind) const;
};
// The frame's rows; every other kind (the drive results, those without a name) is an unlogged
// fatal error.
extern const ExitTable FrameExitTable;

// The frame's state with its start values; `frame_state = FrameState{}` puts them back.
struct FrameState {
  bool InErrorExit = false;
  bool InExitHandler = false;
  bool ThankYouShown = false;
  runtime::ExitProcedure SavedExitChain = nullptr;
  std::uint8_t SavedAttribute = 0x07;

  // Program identity.
  runtime::ShortString<8> ProgName;
  runtime::ShortString<12> ExeName;
  runtime::ShortString<12> DataName;
  runtime::ShortString<79> HomeDir;
  bool HomeFound = false;
  runtime::ShortString<255> ExeDir;
  runtime::ShortString<255> ErrorLogDir;  // "" = the current directory
  // The program's built-in title, stored scrambled; each program sets its own.
  std::string ProgramTitle;

  // The program's hook bodies and exit table, from its descriptor.
  FrameHooks Hooks;
  const ExitTable* ProgramExits = &FrameExitTable;
};
inline kit::ModuleState<FrameState> frame_state;

inline std::uint8_t& SavedAttribute = frame_state.SavedAttribute;
inline runtime::ShortString<8>& ProgName = frame_state.ProgName;
inline runtime::ShortString<12>& ExeName = frame_state.ExeName;
inline runtime::ShortString<12>& DataName = frame_state.DataName;
inline runtime::ShortString<79>& HomeDir = frame_state.HomeDir;
inline bool& HomeFound = frame_state.HomeFound;
inline runtime::ShortString<255>& ExeDir = frame_state.ExeDir;
inline runtime::ShortString<255>& ErrorLogDir = frame_state.ErrorLogDir;
inline std::string& ProgramTitle = frame_state.ProgramTitle;
inline FrameHooks& Hooks = frame_state.Hooks;
inline const ExitTable*& ProgramExits = frame_state.ProgramExits;

const ExitCodeRow& ExitCodeTable(ExitKind kind);
std::string ExitText(ExitKind kind);
// The hook the kind's Hook step calls; nullptr when its row names none.
HookProc KindHook(ExitKind kind);

// Ends the run with the kind's closing line, log entries and ErrorLevel.
[[noreturn]] void ErrorExit(ExitKind kind);
// The exit handler's report of a run that ended without ErrorExit: the kind's first steps, log
// entries and steps as ErrorExit takes them, then, in place of the closing line and the halt,
// the ended run's run-time error line and a rule.
void ReportEndedRun(ExitKind kind);
void ProgramExitHandler();
// SavedExitChain := ExitChain; ExitChain := ProgramExitHandler.
void InstallProgramExitHandler();

void ShowThankYou();
void ReportRuntimeError();
void SaveStartupAttribute();
void RestoreStartupAttribute();
// RestoreStartupAttribute, then the halt with `code`.
[[noreturn]] void RestoreAttrAndHalt(std::uint16_t code);

}  // namespace lb::common
