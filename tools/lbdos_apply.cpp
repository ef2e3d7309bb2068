// Settings that reach into the machine's memory: the video mode and the master environment.
#include "tools/lbdos_apply.h"

#include "platform/machine.h"
#include "tools/lbdos.h"

namespace lb::tools {

using namespace lb::platform;

void ApplyVideo() {
  VideoConfig v = machine().config.video;
  bool mono = v.adapter == AdapterKind::Monochrome || v.adapter == AdapterKind::Hercules;
  if (mono && v.columns != 80) throw CommandError("a monochrome screen has 80 columns");
  SetVideo(v);
}

void ApplyEnvSize(int bytes) {
  ResizeMasterEnvironment(bytes);
}

}  // namespace lb::tools
