// One program run on the machine, from the host process's point of view: find where the
// program lies on the machine, load the machine, start the program as DOS EXEC does, and at
// the end free its memory and store the state.
#pragma once

#include <string>
#include <string_view>

namespace lb::platform {

// The program's DOS path: LB_DOS_PATH when the machine command started it; else where argv0
// lies on the machine's drives; else the copy installed as C:\LB\<exe_name>. Throws
// MachineError when the machine has none, with a message that says how to install it.
std::string ResolveProgramPath(const char* argv0, std::string_view exe_name);

// What a run is: a program, or the command interpreter, which is the machine's permanent one
// when it is not started by a program of the machine (see dos::StartResidentInterpreter).
enum class RunKind { Program, Interpreter };

// Loads the machine, starts the program with the command tail made of args 1.. (blank
// separated), sets up screen, keyboard and clock. Throws MachineError.
void BeginSession(int argc, char** argv, std::string_view exe_name,
                  RunKind kind = RunKind::Program);
// Frees the program's memory and files, restores the terminal, saves the state.
void EndSession();
// Restores the terminal and releases the lock without saving (a run that can't go on).
void AbortSession();

}  // namespace lb::platform
