// Programs: the start of a run as DOS EXEC does it, its end, and exec of a child program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/memory.h"

namespace lb::platform::dos {

// The command interpreter that owns the master environment, as a new machine lays it out.
inline constexpr Segment kInterpreterPsp = 0x0801;

struct RunInfo {
  std::string dos_path;      // "C:\LB\TRAILMAP.EXE"
  std::string command_tail;  // as typed after the program name, without the leading blank
  Segment psp = 0;
  Segment env = 0;    // the program's environment copy
  Segment block = 0;  // program block (PSP at its start, then the heap)
  std::uint16_t block_paras = 0;
  Segment heap_start = 0;  // first paragraph of the run-time heap
  std::uint16_t heap_paras = 0;
  bool resident = false;  // the permanent interpreter, on the blocks the machine has for it
};

// The running program (valid between StartProgram and EndProgramRun).
const RunInfo& CurrentRun();
Segment CurrentPsp();  // 62h

// Builds the environment copy of `parent_env` (strings, empty string, count 1, program path),
// the PSP with its command tail, and the program block with its heap. Both blocks are owned by
// the new PSP.
ErrorCode StartProgram(const std::string& dos_path, const std::string& command_tail,
                       Segment parent_env, Segment parent_psp);
// The permanent command interpreter's run: on its PSP (kInterpreterPsp) with the master
// environment and its resident block as the machine lays them out; nothing is allocated, and
// the end of the run frees nothing. The tail goes into its PSP. 7 when its MCB is damaged.
ErrorCode StartResidentInterpreter(const std::string& dos_path, const std::string& command_tail);
// Frees the program's blocks (a resident interpreter keeps them) and closes its files.
void EndProgramRun();

// 4Bh: runs the machine's program `dos_path` with `command_tail` and a copy of the
// environment at `env` as a child: saves the state, starts its host process, waits, reloads.
// The child reads on in this run's key script and draws into its terminal, and gives back
// the keys it did not read and the lines it printed.
// `exit_code` is the child's (4Dh). A program that is not on the machine's drives: 2.
ErrorCode ExecProgram(const std::string& dos_path, const std::string& command_tail, Segment env,
                      std::uint16_t& exit_code);

}  // namespace lb::platform::dos
