#include "common/program.h"

#include "common/scramble.h"
#include "kit/filenames.h"
#include "kit/module_state.h"
#include "kit/strings.h"
#include "runtime/args.h"
#include "runtime/system.h"

namespace lb::common {

namespace {

constexpr ProgramDescriptor kNoProgram{};

struct ProgramState {
  const ProgramDescriptor* Running = &kNoProgram;  // the descriptor RunProgram was handed
};
kit::ModuleState<ProgramState> program_state;
const ProgramDescriptor*& running = program_state.Running;

void RunDescribed() {
  ProgramTitle = ScrambleText(running->Title);
  Hooks = running->Hooks;
  ProgramExits = running->Exits;
  RunStartSections(running->StartOrder);
  running->MainBlock();
}

}  // namespace

const ProgramDescriptor& RunningProgram() {
  return *running;
}

int RunProgram(int argc, char** argv, const ProgramDescriptor& program) {
  running = &program;
  const int status = runtime::RunProgram(argc, argv, program.ExeName.data(), &RunDescribed);
  running = &kNoProgram;
  return status;
}

void SetProgramIdentity() {
  ProgName = running->ProgName;
  DataName = running->DataName;
  ExeName = std::string_view(kit::UpperString(kit::FileNamePart(runtime::CommandLineArgument(0))));
}

}  // namespace lb::common
