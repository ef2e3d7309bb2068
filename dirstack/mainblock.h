// FOLDBACK's main block: the frame's start, the early option check and colours, identity and
// program directory, the stack read, then the operation of the command line or the prompt mode.
#pragma once

namespace lb::dirstack {

// The program body, after the start sections.
void DirReturnMain();

}  // namespace lb::dirstack
