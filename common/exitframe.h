// The program frame: identity fields, the exit kinds and their table, the error exit, the
// exit handler at the head of the exit chain, and the hook slots each program fills.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/shortstring.h"
#include "runtime/system.h"

namespace lb::common {

using ExitKind = std::uint8_t;
using HookProc = void (*)();

inline bool InErrorExit = false;
inline bool InExitHandler = false;
inline bool ThankYouShown = false;
inline runtime::ExitProcedure SavedExitChain = nullptr;
inline std::uint8_t SavedAttribute = 0x07;

// Program identity.
inline runtime::ShortString<8> ProgName;
inline runtime::ShortString<12> ExeName;
inline runtime::ShortString<12> DataName;
inline runtime::ShortString<79> HomeDir;
inline bool HomeFound = false;
inline runtime::ShortString<255> ExeDir;
inline runtime::ShortString<255> ErrorLogDir;  // "" = the current directory
// The program's built-in title, stored scrambled; each program sets its own.
inline std::string ProgramTitle;

void EmptyHook();
// The frame's bodies of the hooks (TRAILMAP's and TMX's).
void ShortPauseBody();                        // 150 ms
void CloseAllWindowsBody();                   // FramedWindow, MessageWindow, WorkWindow, MainWindow
void CloseMainWindows();                      // frame windows
void OpenMainWindow(std::string_view title);  // frame windows
void ShowMasterEnvironment();                 // master environment

// Procedures the frame calls by fixed name. The frame's own bodies are the defaults; a
// program puts its bodies in before its start sections run.
struct FrameHooks {
  HookProc OnErrorExitEntry = &EmptyHook;
  HookProc CloseMainWindows = &::lb::common::CloseMainWindows;
  HookProc CloseAllWindows = &CloseAllWindowsBody;
  HookProc OnProgramExit = &EmptyHook;
  HookProc ShortPause = &ShortPauseBody;
  HookProc OnExitSuccess = &EmptyHook;      // kind 0
  HookProc OnExitFileLost = &EmptyHook;     // kind 5
  HookProc OnExitDirInvalid = &EmptyHook;   // kind 6
  HookProc OnExitFileCorrupt = &EmptyHook;  // kind 7
  HookProc OnExitUserAbort = &EmptyHook;    // kind 16
  HookProc OnExitNothingToDo = &EmptyHook;  // kind 17
  HookProc OnExitRange = &EmptyHook;        // kind 18
  HookProc OnExitUnequal = &EmptyHook;      // kind 22
  HookProc OnExitCompareOkay = &EmptyHook;  // kind 23
  void (*OpenMainWindow)(std::string_view title) = &::lb::common::OpenMainWindow;
  HookProc ShowMasterEnvironment = &::lb::common::ShowMasterEnvironment;  // the XE listing
};
inline FrameHooks Hooks;

// What ends a run of each kind.
enum class ExitStep : std::uint8_t {
  None,
  Separator,   // DrawSeparatorLine
  ThankYou,    // ShowThankYou
  HideCursor,  // kit CursorHide
  TrimMode0,   // SetExitTrimMode(0)
  BeepOff,     // BeepOnError := false
  Hook,        // the kind's hook
};
enum class ExitEnding : std::uint8_t {
  Message,      // TerminateWithMessage(text, level)
  Halt,         // the run-time halt with the level
  NothingToDo,  // the fixed line, then the halt
};
struct ExitCodeRow {
  std::uint16_t ErrorLevel;
  bool Logged;
  std::array<ExitStep, 3> Steps;
  ExitEnding Ending;
  const char* Text;  // kind 1: built from ProgName, see ExitText
};
const ExitCodeRow& ExitCodeTable(ExitKind kind);
std::string ExitText(ExitKind kind);
HookProc KindHook(ExitKind kind);

// Ends the run with the kind's closing line, log entries and ErrorLevel; returns only in the
// exit handler's report-only pass.
void ErrorExit(ExitKind kind);
void ProgramExitHandler();
// SavedExitChain := ExitChain; ExitChain := ProgramExitHandler.
void InstallProgramExitHandler();

void ShowThankYou();
void ReportRuntimeError();
void SaveStartupAttribute();
void RestoreStartupAttribute();

}  // namespace lb::common
