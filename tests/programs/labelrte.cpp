// LABELRTE: NAMEPEEK's frame (its start order, exit table, hooks and run-time error hook) with
// a main block that meets a run-time error, for the scenario tests: no run of NAMEPEEK itself
// meets one on this machine. The main block installs the exit handler, hides the run-time
// line as NAMEPEEK's main block does (unless the first argument is SHOWN, as during the start
// sections), divides by zero, writes "GONE ON" and ends with ErrorExit(Success).
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/program.h"
#include "driveutil/namepeek/namepeek_program.h"
#include "kit/screen.h"
#include "runtime/args.h"
#include "runtime/system.h"

namespace {

namespace common = lb::common;

void FaultyMainBlock() {
  common::InstallProgramExitHandler();
  common::HideRuntimeLine = lb::runtime::CommandLineArgument(1) != "SHOWN";
  (void)lb::runtime::CheckedDiv(1, 0);
  lb::kit::ConsoleWriteLn("GONE ON");
  common::ErrorExit(common::ExitKind::Success);
}

common::ProgramDescriptor Faulty() {
  common::ProgramDescriptor p = lb::driveutil::namepeek::NamepeekProgram;
  p.ExeName = "LABELRTE.EXE";
  p.MainBlock = &FaultyMainBlock;
  return p;
}

const common::ProgramDescriptor kFaulty = Faulty();

}  // namespace

int main(int argc, char** argv) {
  return common::RunProgram(argc, argv, kFaulty);
}
