// The run-time's system unit: the exit chain, halt, the exit code and error address, run-time
// errors and their interception, and the program entry that ties a run to the machine.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/session.h"

namespace lb::runtime {

using ExitProcedure = void (*)();

// Head of the exit chain. At termination the run-time takes the head, sets this to nullptr
// and calls it, until it stays nullptr; a procedure continues the chain by putting back the
// head it saved when it installed itself.
inline ExitProcedure ExitChain = nullptr;
inline std::uint16_t ProgramExitCode = 0;
inline platform::FarPtr RunErrorAddress{};

// Halt: unwinds to the program entry, which runs the exit chain. RunErrorAddress is left as
// it stands, so an error address set before a halt still gives the "Runtime error" line
// unless an exit procedure clears it.
struct HaltSignal {};
[[noreturn]] void EndProgram(std::uint16_t code);

// The address of a run-time error raised at `where`: the same place gives the same address
// in every run.
platform::FarPtr ErrorAddressAt(const std::source_location& where);
// The same from a source file name and line; only the file's last two path components count,
// so every checkout and build folder gives the same address.
platform::FarPtr ErrorAddressFor(std::string_view file, std::uint_least32_t line);

// Called in place of an operation that failed with a run-time error, when interception is on;
// returns true to let the program go on after the operation.
using RunErrorInterceptor = bool (*)();
inline RunErrorInterceptor RunErrorHook = nullptr;

// Raises run-time error `code`: sets ProgramExitCode and RunErrorAddress; when a hook is set
// and this is not already inside it, calls it and returns when it answers true. Otherwise the
// program halts and the "Runtime error N at SSSS:OOOO." line is written at the end.
void RaiseRunError(std::uint16_t code,
                   const std::source_location& where = std::source_location::current());
// The same with a given address (tests inject errors at chosen addresses this way).
void RaiseRunErrorAt(std::uint16_t code, platform::FarPtr address);
// True while RunErrorHook runs (an error raised then is not intercepted again).
bool InsideRunErrorHook();

// Integer division with the run-time's error 200 on a zero divisor (result 0 when the
// program goes on).
long CheckedDiv(long a, long b,
                const std::source_location& where = std::source_location::current());

// Run-time error numbers used by the run-time itself.
namespace rte {
inline constexpr std::uint16_t kDiskReadError = 100;
inline constexpr std::uint16_t kDiskWriteError = 101;
inline constexpr std::uint16_t kFileNotAssigned = 102;
inline constexpr std::uint16_t kFileNotOpen = 103;
inline constexpr std::uint16_t kFileNotOpenForInput = 104;
inline constexpr std::uint16_t kFileNotOpenForOutput = 105;
inline constexpr std::uint16_t kInvalidNumericFormat = 106;
inline constexpr std::uint16_t kDivisionByZero = 200;
inline constexpr std::uint16_t kRangeCheck = 201;
inline constexpr std::uint16_t kHeapOverflow = 203;
inline constexpr std::uint16_t kInvalidPointer = 204;
}  // namespace rte

// The end of a run, without the machine session (RunProgram calls these; tests call them
// alone). RunExitChain takes the head of ExitChain, sets it to nullptr and calls it until it
// stays nullptr; a halt inside a procedure ends that procedure only.
void RunExitChain();
// "Runtime error N at SSSS:OOOO." when RunErrorAddress is not nil, else "".
std::string RunErrorReport();

// A procedure for the end of every run, however the run ends (the key script used up and a
// host failure too): RunProgram calls each once the program is over, before the state is
// stored. The units that keep host objects over the run's memory let go of them there. Each
// procedure is kept once.
void AtEndOfRun(ExitProcedure proc);
// Calls them (RunProgram does; tests call it alone).
void RunEndOfRunProcedures();

// The run-time's own start section, on the running program (dos::CurrentRun()): clean
// cells, the heap in the program's block, the standard files. RunProgram calls it first.
void StartRunTime();

// Host exit statuses of a run that did not end as a DOS program ends (a message on standard
// error says why): the key script ran out while the program waited for a key (the run ends
// at once, without the exit chain, and the state is saved); the machine could not start the
// run, or a host failure ended it.
inline constexpr int kStatusKeysUsedUp = 124;
inline constexpr int kStatusHostFailure = 125;

// Runs a program: begins the machine session, starts the run-time, calls main_block, runs the
// exit chain, writes the "Runtime error" line and ends the session. The end of main_block is
// a halt with code 0. Returns the host exit status: the low 8 bits of the exit code, or one
// of the two above.
// `kind` Interpreter starts the command interpreter (the permanent one when no program of the
// machine started it).
int RunProgram(int argc, char** argv, const char* exe_name, void (*main_block)(),
               platform::RunKind kind = platform::RunKind::Program);

}  // namespace lb::runtime
