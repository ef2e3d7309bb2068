// Settings that reach into the machine's memory: the video mode and the master environment.
#include "tools/lbdos_apply.h"

#include "platform/machine.h"
#include "platform/video.h"
#include "tools/lbdos.h"

namespace lb::tools {

using namespace lb::platform;

void ApplyVideo() {
  const VideoConfig& v = machine().config.video;
  bool mono = v.adapter == AdapterKind::Monochrome || v.adapter == AdapterKind::Hercules;
  if (mono && v.columns != 80) throw CommandError("a monochrome screen has 80 columns");
  video::SetTextMode(mono ? 7 : 3, v.columns, v.rows);
}

void ApplyEnvSize(int bytes) {
  machine().config.env_size = bytes;
  throw CommandError("resizing the master environment is not available yet");
}

}  // namespace lb::tools
