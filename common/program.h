// What a program built on the frame tells the frame about itself: who it is, the order its
// start sections run in, its exit table and the bodies of the frame's hooks. Each program owns
// its descriptor in its own folder and hands it to RunProgram from its main().
#pragma once

#include <span>
#include <string_view>

#include "common/exitframe.h"
#include "common/startup.h"

namespace lb::common {

struct ProgramDescriptor {
  std::string_view ExeName{};   // the program's file on the machine: "TRAILMAP.EXE" (a literal)
  std::string_view ProgName{};  // the program word: its variable and configuration section
  std::string_view DataName{};  // its data file; empty when it has none
  std::string_view Title{};     // ProgramTitle, plain (the frame keeps it scrambled)
  std::span<const StartSection> StartOrder{};
  const ExitTable* Exits = &FrameExitTable;
  FrameHooks Hooks{};
  void (*MainBlock)() = nullptr;
};

// The descriptor of the run RunProgram started; an empty one outside a run.
const ProgramDescriptor& RunningProgram();

// A run of the program as DOS runs it: the frame takes the descriptor's title, hooks and
// exit table, the start sections run in its order, then its main block. Returns the host
// exit status (runtime::RunProgram).
int RunProgram(int argc, char** argv, const ProgramDescriptor& program);

// The main blocks' identity step: ProgName and DataName from the running program's
// descriptor, ExeName the running file's upper-cased name.
void SetProgramIdentity();

}  // namespace lb::common
