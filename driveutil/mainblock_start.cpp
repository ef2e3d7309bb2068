#include "driveutil/mainblock_start.h"

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "common/program.h"
#include "kit/drives.h"
#include "kit/screen.h"

namespace lb::driveutil {

void StartMainBlock() {
  common::InstallProgramExitHandler();
  common::HideRuntimeLine = true;
  kit::BreakCheckFlag = false;
  kit::SetDosBreakCheck(false);
  kit::ShadowBufferFlag = true;
  kit::RefreshVideoState();
  common::FindMasterEnvironment(common::MasterEnvBlock);
  if (common::MasterEnvBlock.Segment == 0) common::ErrorExit(common::ExitKind::EnvReadFailed);
  common::SetProgramIdentity();
}

}  // namespace lb::driveutil
