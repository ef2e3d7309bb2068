/*
 * Writes error entries to the log file and installs the hook that reports run-time errors.
 * StartErrorLog stores the form and registers RuntimeErrorHook, which later logs through
 * LogShortEntry or LogError as that form says. Both take their text from the shared
 * ProgramExitCode and RunErrorAddress and then clear them, so the run-time line has to be built
 * first.
 */
#include "common/errorlog.h"

#include "common/endmessage.h"
#include "common/exitframe.h"
#include "common/pendingerrors.h"
#include "kit/date.h"
#include "kit/filelookup.h"
#include "kit/keys.h"
#include "kit/runerror.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::common {

namespace {

constexpr std::uint8_t kRuleGlyph = 0xC4;

// The log code is the index, so the order is fixed: code 5 gives "File(s) Lost/Missing". Codes
// from 28 up have no entry and take one of the two fallbacks in LogCodeText.
const char* const kShortTexts[] = {
    "",
    "Check Env Var",
    "Not on Path",
    "Command Line Error",
    "Invalid Selection",
    "File(s) Lost/Missing",
    "<DIR> Gone",
    "File Corrupted",
    "Sub-process Error",
    "Memory Error",
    "Environment Error",
    "Disk Space Error",
    "Hardware Requirements",
    "Environment Set Error",
    "Environment Retrieve Error",
    "Syntax Displayed",
    "User Abort",
    "Nothing to do",
    "Range Error",
    "Stack Error",
    "Hardware Error",
    "Compare Error",
    "Compare Okay",
    "No Ready Drives",
    "Drive A: Ready",
    "Drive B: Ready",
    "Drive A: and B: Ready",
    "UnExplained I/O Error",
};

std::string RuleLine() {
  return std::string(std::size_t(kit::ScreenColumns), char(kRuleGlyph));
}

void LogShortEntry() {
  // Built before the next two lines clear the values it shows.
  const std::string line = ErrorLogLine2();
  runtime::ProgramExitCode = 0;
  runtime::RunErrorAddress = {};
  if (!HideRuntimeLine) kit::ConsoleWriteLn(line);
  runtime::IoCheckingAs checked(true);
  runtime::TextFile log;
  OpenErrorLog(log);
  runtime::WriteLn(log, ErrorLogLine1());
  runtime::WriteLn(log, " " + line);
  runtime::Close(log);
}

}  // namespace

std::string LogCodeText(std::uint16_t code, bool exit_code_was_pending) {
  if (code < std::size(kShortTexts)) return kShortTexts[code];
  return exit_code_was_pending ? "see Exit Error above" : "UnExplained I/O Error";
}

std::string ErrorLogLine1() {
  return runtime::CommandLineArgument(0) + " " + kit::TodayInPicture("mm/dd/yyyy") + " " +
         kit::TimeNowInPicture("hh:mm:ss");
}

std::string ErrorLogLine2() {
  return "ERROR: " + kit::HexWord(runtime::ProgramExitCode) + " " +
         platform::FormatFarPtr(runtime::RunErrorAddress);
}

void OpenErrorLog(runtime::TextFile& log) {
  const std::string name = ErrorLogDir.str() + std::string(kErrorLogName);
  runtime::Assign(log, name);
  if (kit::PlainFileExists(name)) {
    runtime::Append(log);
  } else {
    runtime::Rewrite(log);
  }
}

void LogError(std::uint16_t code, std::string_view msg) {
  bool no_error = runtime::ProgramExitCode == 0 && runtime::RunErrorAddress.IsNil();
  // With no pending error, no code and a blank message there is nothing to record, and the file is
  // not even opened.
  if (no_error && code == 0 && kit::StripBoth(msg).empty()) return;
  std::string line2 = ErrorLogLine2();
  if (!HideRuntimeLine && runtime::ProgramExitCode != 0 && !runtime::RunErrorAddress.IsNil())
    kit::ConsoleWriteLn(line2);
  // Remembered before the clearing below, because LogCodeText needs it to choose the fallback for
  // a code outside the table.
  bool exit_code_was_pending = runtime::ProgramExitCode != 0;
  runtime::ProgramExitCode = 0;
  runtime::RunErrorAddress = {};

  // The log never stops the program: with I/O checking off a failure stays pending.
  bool checking = runtime::IoChecking;
  runtime::IoChecking = false;
  runtime::TextFile log;
  OpenErrorLog(log);
  runtime::WriteLn(log, ErrorLogLine1());
  runtime::WriteLn(log, line2);
  if (code != 0) runtime::Write(log, kit::FormatLong(code) + " ");
  // LogError(5, "") writes "5 File(s) Lost/Missing". Only an empty message is replaced; one made
  // of blanks is written as it stands.
  std::string text = msg.empty() ? LogCodeText(code, exit_code_was_pending) : std::string(msg);
  runtime::WriteLn(log, text);
  runtime::WriteLn(log, kErrorLogRule);
  runtime::Close(log);
  runtime::IoChecking = checking;
}

bool RuntimeErrorHook() {
  SetNoHaltOnce(true);
  ReportPendingErrors();
  // The code is tested after ReportPendingErrors has run, so an entry is made only if one is still
  // set by then.
  if (runtime::ProgramExitCode != 0) {
    if (error_log_state.Form.ShortEntry) {
      LogShortEntry();
    } else {
      LogError(0, "");
    }
  }
  kit::ConsoleWriteLn("Strike Key Or Button to continue...");
  (void)kit::WaitKeyOrButton();
  return true;
}

void DrawSeparatorLine() {
  // On the first row there is no row above: the rule is drawn.
  std::string above = kit::GetTextAt(kit::CursorRowOnScreen() - 1, 1, kit::ScreenColumns);
  // Comparing the whole row above with the rule keeps two calls in a row from drawing it twice.
  std::string rule = RuleLine();
  if (above != rule) kit::ConsoleWrite(rule);
}

void ErrorLogStart() {
  StartErrorLog({});
}

void StartErrorLog(const ErrorLogForm& form) {
  kit::BreakCheckFlag = false;
  if (form.TakesStartupAttribute) SaveStartupAttribute();
  // Stored before the handler is registered, since the hook reads the form to choose its entry.
  error_log_state.Form = form;
  kit::SetRunErrorHandler(true, &RuntimeErrorHook);
  // Unless the form keeps it, an error left from before the start is dropped here, so it is not
  // logged later as a new one.
  if (!form.KeepsPendingError) {
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
  }
  kit::ConsoleWrite("\r");
}

}  // namespace lb::common
