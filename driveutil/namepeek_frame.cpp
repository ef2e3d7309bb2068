#include "driveutil/namepeek_frame.h"

#include <string>

#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/pendingerrors.h"
#include "kit/keys.h"
#include "kit/runerror.h"
#include "kit/screen.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::driveutil::namepeek {

namespace {

using common::ExitCodeRow;
using H = common::FrameHooks;
using K = common::ExitKind;
using enum common::ExitStep;
using common::ExitEnding::Message;

constexpr const char* kFatalText = "... Fatal Error! Program Aborted!";

// Kinds 21 and 22 carry the frame's comparison kinds; 23 and 28 are plain fatal kinds here,
// 27 the exit handler's. The rest are the frame's rows.
// clang-format off
constexpr ExitCodeRow kRows[] = {
    {kLabelsUnequal, 100, false, {HideCursor, Hook, None},    &H::OnExitUnequal,     Message,
     "... \"UnEqual\" or Invalid Comparison"},
    {kLabelsMatch,   101, false, {HideCursor, Hook, BeepOff}, &H::OnExitCompareOkay, Message,
     "... Comparison Okay"},
    {K{23},          999, false, {None, None, None},          nullptr, Message, kFatalText},
    {kNamepeekFatal, 999, false, {Separator, None, None},     nullptr, Message, kFatalText},
    {K::Fatal,       999, false, {None, None, None},          nullptr, Message, kFatalText},
};
// clang-format on

// With I/O checking on: a failure is a run-time error, which ends the run from inside the hook.
void AppendLogEntry(const std::string& line) {
  runtime::IoCheckingAs checked(true);
  runtime::TextFile log;
  common::OpenErrorLog(log);
  runtime::WriteLn(log, common::ErrorLogLine1());
  runtime::WriteLn(log, " " + line);
  runtime::Close(log);
}

}  // namespace

const common::ExitTable NamepeekExitTable{
    .Rows = kRows,
    .Base = &common::FrameExitTable,
    .LogsNothing = true,
    .FatalKind = kNamepeekFatal,
};

void ErrorLogStart() {
  kit::BreakCheckFlag = false;
  common::SaveStartupAttribute();
  kit::SetRunErrorHandler(true, &RuntimeErrorHook);
  runtime::IoCheckingAs checked(true);
  runtime::Write("\r");
}

bool RuntimeErrorHook() {
  common::SetNoHaltOnce(true);
  common::ReportPendingErrors();
  if (runtime::ProgramExitCode != 0) {
    const std::string line = common::ErrorLogLine2();
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
    if (!common::HideRuntimeLine) kit::ConsoleWriteLn(line);
    AppendLogEntry(line);
  }
  kit::ConsoleWriteLn("Strike Key Or Button to continue...");
  (void)kit::WaitKeyOrButton();
  return true;
}

void PrintEnvironment(const common::EnvBlock& env) {
  common::PrintEnvironment(env);
  kit::ConsoleWriteLn("Bytes free: " + std::to_string(common::EnvironmentFreeBytes(env)));
}

}  // namespace lb::driveutil::namepeek
