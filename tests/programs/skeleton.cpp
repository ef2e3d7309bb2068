// SKELETON: a program built on the frame with an empty main block, for the scenario tests.
// Its start sections run in TRAILMAP's order; the main block installs the frame and ends as
// its first argument says:
//
//   SKELETON              the main block just ends (the exit handler reports it)
//   SKELETON n            ErrorExit(n)
//   SKELETON DIV          a division by zero, then ErrorExit(Success)
//   SKELETON DIVHIDDEN    the same with HideRuntimeLine set, as the programs' main blocks set it
//   SKELETON HALT         a halt with code 5 outside the error exit
//   SKELETON RTE          a run-time error that nothing intercepts
//   SKELETON SETENV NAME [VALUE]   SetEnvVariable on the master environment, then
//   ErrorExit(Success);
//                         a VALUE of *N stands for N letters v (longer than a command tail)
//   SKELETON GETENV NAME  GetEnvVariable from the master environment and its length, then
//                         ErrorExit(Success)
//   SKELETON LITTER       fills the master environment behind its final empty string with
//                         EEh bytes, as a careless program might leave it, then ErrorExit(Success)
//
// Any argument TRACE lists the start sections as they run. The kind hooks write a line
// naming themselves. At the very end the number of bells of the run goes to standard error
// as "BELLS n", after the frame's exit handler has run.
#include <cstdio>
#include <string>
#include <utility>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "common/scramble.h"
#include "common/startup.h"
#include "kit/filenames.h"
#include "kit/runerror.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "pathman/trailmap_program.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "runtime/args.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

namespace common = lb::common;
namespace runtime = lb::runtime;

bool Tracing() {
  for (int i = 1; i <= runtime::CommandLineArgumentCount(); ++i)
    if (runtime::CommandLineArgument(i) == "TRACE") return true;
  return false;
}

template <std::size_t I>
void TracedSection() {
  const common::StartSection& s = lb::pathman::kTrailmapStartOrder[I];
  if (Tracing()) runtime::WriteLn("START " + std::string(s.Name));
  common::RunStartSections({&s, 1});
}

template <std::size_t... I>
void RunTraced(std::index_sequence<I...>) {
  (TracedSection<I>(), ...);
}

constexpr std::size_t kSections = std::size(lb::pathman::kTrailmapStartOrder);

void ReportBells() {
  std::fprintf(stderr, "BELLS %d\n", lb::platform::video::BellCount());
}

#define SKELETON_HOOK(name)                 \
  void name() {                             \
    lb::kit::ConsoleWriteLn("HOOK " #name); \
  }
SKELETON_HOOK(OnExitSuccess)
SKELETON_HOOK(OnExitFileLost)
SKELETON_HOOK(OnExitDirInvalid)
SKELETON_HOOK(OnExitFileCorrupt)
SKELETON_HOOK(OnExitUserAbort)
SKELETON_HOOK(OnExitNothingToDo)
SKELETON_HOOK(OnExitRange)
SKELETON_HOOK(OnExitUnequal)
SKELETON_HOOK(OnExitCompareOkay)
#undef SKELETON_HOOK

void SetHooks() {
  common::Hooks.OnExitSuccess = &OnExitSuccess;
  common::Hooks.OnExitFileLost = &OnExitFileLost;
  common::Hooks.OnExitDirInvalid = &OnExitDirInvalid;
  common::Hooks.OnExitFileCorrupt = &OnExitFileCorrupt;
  common::Hooks.OnExitUserAbort = &OnExitUserAbort;
  common::Hooks.OnExitNothingToDo = &OnExitNothingToDo;
  common::Hooks.OnExitRange = &OnExitRange;
  common::Hooks.OnExitUnequal = &OnExitUnequal;
  common::Hooks.OnExitCompareOkay = &OnExitCompareOkay;
}

void MainBlock() {
  runtime::ExitChain = &ReportBells;
  common::ProgramTitle = common::ScrambleText(" Lanternbrook Skeleton ");
  SetHooks();
  RunTraced(std::make_index_sequence<kSections>{});

  common::InstallProgramExitHandler();
  common::ProgName = std::string_view("SKELETON");
  common::ExeName = std::string_view(
      lb::kit::UpperString(lb::kit::FileNamePart(runtime::CommandLineArgument(0))));
  common::DataName = std::string_view("SKELETON.DAT");
  runtime::WriteLn("MAIN " + common::ExeName.str());

  std::string what = lb::kit::UpperString(runtime::CommandLineArgument(1));
  if (what.empty() || what == "TRACE") return;
  if (what == "DIVHIDDEN") common::HideRuntimeLine = true;
  if (what == "DIV" || what == "DIVHIDDEN") {
    long r = runtime::CheckedDiv(1, 0);
    runtime::WriteLn("AFTER DIV " + std::to_string(r));
    common::ErrorExit(common::ExitKind::Success);
  }
  if (what == "HALT") runtime::EndProgram(5);
  if (what == "RTE") {
    lb::kit::SetRunErrorHandler(false, nullptr);
    (void)runtime::CheckedDiv(1, 0);
  }
  if (what == "LITTER") {
    common::FindMasterEnvironment(common::MasterEnvBlock);
    if (common::MasterEnvBlock.Segment == 0) common::ErrorExit(common::ExitKind::EnvReadFailed);
    const common::EnvBlock& env = common::MasterEnvBlock;
    std::uint16_t used = common::EnvironmentUsedBytes({env.Segment, 0});
    lb::platform::Linear base = lb::platform::Memory::Lin(env.Segment, 0);
    if (used + 1 < env.Size) lb::platform::mem().Fill(base + used + 1, env.Size - used - 1u, 0xEE);
    common::ErrorExit(common::ExitKind::Success);
  }
  if (what == "SETENV" || what == "GETENV") {
    common::FindMasterEnvironment(common::MasterEnvBlock);
    if (common::MasterEnvBlock.Segment == 0) common::ErrorExit(common::ExitKind::EnvReadFailed);
    std::string name = runtime::CommandLineArgument(2);
    if (what == "SETENV") {
      std::string value = runtime::CommandLineArgument(3);
      long n = 0;
      if (value.starts_with("*") && lb::kit::ParseInteger(value.substr(1), n))
        value = std::string(std::size_t(n), 'v');
      bool ok = common::SetEnvVariable(common::MasterEnvBlock, name, value);
      runtime::WriteLn(ok ? "SET TRUE" : "SET FALSE");
    } else {
      std::string value = common::GetEnvVariable(common::MasterEnvBlock, name);
      runtime::WriteLn("LEN " + std::to_string(value.size()));
      runtime::WriteLn("GET " + value);
    }
    common::ErrorExit(common::ExitKind::Success);
  }
  long kind = 0;
  if (!lb::kit::ParseInteger(what, kind) || kind < 0 || kind > 255)
    common::ErrorExit(common::ExitKind::OptionError);
  common::ErrorExit(common::ExitKind(kind));
}

}  // namespace

int main(int argc, char** argv) {
  return runtime::RunProgram(argc, argv, "SKELETON.EXE", MainBlock);
}
