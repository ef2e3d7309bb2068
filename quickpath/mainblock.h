// TMX's main block: TRAILMAP's start-up with TMX's option check and clock, the test that the
// master environment has room for the paths the option may make active, then the option.
#pragma once

namespace lb::quickpath {

// The program body, after the start sections.
[[noreturn]] void QuickCommandMain();
// Before the option runs: room in the master environment for the longest of the stored paths
// and PATH itself, else the advice box and the end of the run (ErrorLevel 20). The options that
// activate stored paths (P, S, D) have the path store read first.
void TestEnvironmentRoom();

}  // namespace lb::quickpath
