// The program entry: ties a run to the machine session. Kept apart from the system unit so
// that tests of the exit chain and run-time errors need no machine.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "runtime/messages.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::runtime {

namespace {

// On a terminal the message follows the drawn screen, which would take it away with it.
void Complain(const char* exe_name, std::string_view text) {
  platform::display::Stop();
  std::fprintf(stderr, "%s\n", msg::HostMessage(exe_name, text).c_str());
}

// The end of a program: the exit chain, then the run-time error line when an error address
// is still set. The line goes to the console itself, whatever became of Output().
void EndOfProgram() {
  RunExitChain();
  std::string report = RunErrorReport();
  if (!report.empty()) platform::console::WriteLine(report);
}

// Ends the session when the program could not go on normally; a session that cannot even be
// saved is given up without saving.
void EndSessionAfterFailure(const char* exe_name) {
  try {
    platform::EndSession();
  } catch (const std::exception& e) {
    Complain(exe_name, e.what());
    platform::AbortSession();
  }
}

}  // namespace

int RunProgram(int argc, char** argv, const char* exe_name, void (*main_block)(),
               platform::RunKind kind) {
  try {
    platform::BeginSession(argc, argv, exe_name, kind);
  } catch (const std::exception& e) {
    Complain(exe_name, e.what());
    return kStatusHostFailure;
  }
  try {
    StartRunTime();
    try {
      main_block();
      ProgramExitCode = 0;  // the end of the main block is a halt with code 0
    } catch (const HaltSignal&) {
    }
    EndOfProgram();
  } catch (const platform::keyboard::ScriptExhausted& e) {
    RunEndOfRunProcedures();
    Complain(exe_name, e.what());
    EndSessionAfterFailure(exe_name);
    return kStatusKeysUsedUp;
  } catch (const HaltSignal&) {
    // A halt while the run-time error line was written: the run ends as it stands.
  } catch (const std::exception& e) {
    RunEndOfRunProcedures();
    Complain(exe_name, std::string(msg::kInternalError) + e.what());
    EndSessionAfterFailure(exe_name);
    return kStatusHostFailure;
  }
  RunEndOfRunProcedures();
  try {
    platform::EndSession();
  } catch (const std::exception& e) {
    Complain(exe_name, e.what());
    platform::AbortSession();
    return kStatusHostFailure;
  }
  return ProgramExitCode & 0xFF;
}

}  // namespace lb::runtime
