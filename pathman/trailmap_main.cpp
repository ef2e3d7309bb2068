// TRAILMAP: the DOS search-path manager, run from a batch file with one option or with none
// for its menus.
#include "common/startup.h"
#include "pathman/mainblock.h"
#include "runtime/system.h"

namespace {

void Run() {
  lb::pathman::SetTrailmapIdentity();
  lb::common::RunStartSections(lb::common::TrailmapStartOrder());
  lb::pathman::TrailmapMainBlock();
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "TRAILMAP.EXE", &Run);
}
