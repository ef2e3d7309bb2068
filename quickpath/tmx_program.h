// TMX as the frame knows it: TRAILMAP's program word, data file and start order under its own
// file name and title, with the message boxes that pause for a mouse.
#pragma once

#include "common/program.h"

namespace lb::quickpath {

extern const common::ProgramDescriptor TmxProgram;

}  // namespace lb::quickpath
