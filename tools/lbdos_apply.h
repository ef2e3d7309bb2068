// Settings that change the machine's memory as well as machine.cfg.
#pragma once

namespace lb::tools {

// Puts the configured adapter, columns and rows into the BIOS data area and clears the screen.
void ApplyVideo();
// Resizes the master environment block; throws CommandError when its strings don't fit.
void ApplyEnvSize(int bytes);

}  // namespace lb::tools
