// LOCATOR: a program built on the frame that finds its program directory, for the scenario
// tests. It runs TRAILMAP's start order, installs the exit handler, takes the identity
//
//   LOCATOR [PROGNAME]      ProgName (default LOCATOR), ExeName from the running file
//
// and calls LocateProgramDir. On success it prints
//
//   HOMEDIR=<HomeDir>  EXEDIR=<ExeDir>  LOGDIR=<ErrorLogDir>  FOUND=<0|1>  ENVFREE=<n>
//
// one a line, and ends with ErrorExit(Success); a failed lookup ends with its own kind.
#include <string>

#include "common/exitframe.h"
#include "common/masterenv.h"
#include "common/progdir.h"
#include "common/program.h"
#include "kit/filenames.h"
#include "kit/strings.h"
#include "pathman/trailmap_program.h"
#include "runtime/args.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

namespace common = lb::common;
namespace runtime = lb::runtime;

void MainBlock() {
  common::InstallProgramExitHandler();

  std::string prog = runtime::CommandLineArgument(1);
  common::ProgName = std::string_view(prog.empty() ? std::string("LOCATOR") : prog);
  common::ExeName = std::string_view(
      lb::kit::UpperString(lb::kit::FileNamePart(runtime::CommandLineArgument(0))));
  common::DataName = std::string_view("LOCATOR.DAT");
  common::LocateProgramDir();

  runtime::WriteLn("HOMEDIR=" + common::HomeDir.str());
  runtime::WriteLn("EXEDIR=" + common::ExeDir.str());
  runtime::WriteLn("LOGDIR=" + common::ErrorLogDir.str());
  runtime::WriteLn(std::string("FOUND=") + (common::HomeFound ? "1" : "0"));
  runtime::WriteLn("ENVFREE=" + std::to_string(common::EnvFreeBytes));
  common::ErrorExit(common::ExitKind::Success);
}

const common::ProgramDescriptor kLocator{
    .ExeName = "LOCATOR.EXE",
    .Title = " Lanternbrook Locator ",
    .StartOrder = lb::pathman::kTrailmapStartOrder,
    .MainBlock = &MainBlock,
};

}  // namespace

int main(int argc, char** argv) {
  return common::RunProgram(argc, argv, kLocator);
}
