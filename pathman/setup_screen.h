// The set-up screen: the three questions of TRAILMAP's configuration section, written to
// LBCFG.DAT. From the command line it ends the run with ErrorLevel 0; from the menu
// (SetupFromMenu) it returns.
#pragma once

namespace lb::pathman {

void EditSetup();

}  // namespace lb::pathman
