#include "quickpath/mainblock.h"

#include <algorithm>
#include <cstddef>

#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/mouse_aware.h"
#include "pathman/cmdline.h"
#include "pathman/mainblock.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"
#include "quickpath/cmdline.h"
#include "runtime/args.h"

namespace lb::quickpath {

void QuickCommandMain() {
  pathman::StartPathProgram({.CheckOption = &CheckQuickOption,
                             .StatusClock = &common::mouse_aware::ShowStatusClock,
                             .MeasureShellHeap = false});
  TestEnvironmentRoom();
  if (runtime::CommandLineArgumentCount() >= 1) RunQuickOption();
  common::CloseMainWindows();
  common::ErrorExit(common::ExitKind::Success);
}

void TestEnvironmentRoom() {
  pathman::ReadActivePath();
  if (!pathman::CmdArg.empty() && OptionUsesPathStore(pathman::CmdArg[0]))
    pathman::LoadPathStoreWithNotice();
  std::size_t longest = std::max(pathman::ActivePath.size(), pathman::DefaultPath.size());
  for (std::size_t n = 1; n < pathman::SelectPath.size(); ++n)
    longest = std::max(longest, pathman::SelectPath[n].size());
  if (pathman::EnvHasRoom(std::uint8_t(longest - pathman::ActivePath.size()))) return;
  common::ShowEnvSpaceAdvice(pathman::ProgramTitleText());
  common::ErrorExit(common::ExitKind::NoMemory);
}

}  // namespace lb::quickpath
