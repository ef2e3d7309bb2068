// The set-up screen: the three questions of TRAILMAP's configuration section, written to
// LBCFG.DAT. From the command line it ends the run with ErrorLevel 0; from the menu
// (SetupFromMenu) it returns.
#pragma once

namespace lb::pathman {

// TMX asks only the first and the third question; an option not asked is written back as it
// stands.
void EditSetup(bool ask_full_program_on_error = true);

}  // namespace lb::pathman
