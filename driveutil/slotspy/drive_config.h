// SLOTSPY's "SLOTSPY" section of LBCFG.DAT (whether drives A: and B: are installed), its
// reader and writer, and the full-screen dialog that asks for the two settings.
#pragma once

#include <string_view>

#include "kit/module_state.h"

namespace lb::driveutil::slotspy {

inline constexpr std::string_view kDriveSectionName = "SLOTSPY";

struct DriveConfig {
  bool AInstalled = true;
  bool BInstalled = false;
};

// The settings and the reader's flags with their start values; `drive_config_state =
// DriveConfigState{}` puts them back.
struct DriveConfigState {
  DriveConfig Config;
  bool DialogRan = false;      // the reader ran the dialog: file or section missing
  bool ConfigCorrupt = false;  // the last read met a bad value line
};
inline kit::ModuleState<DriveConfigState> drive_config_state;

inline bool& AInstalled = drive_config_state.Config.AInstalled;
inline bool& BInstalled = drive_config_state.Config.BInstalled;
inline bool& DialogRan = drive_config_state.DialogRan;

// Reads the section; a missing file or section runs the dialog (which writes it) and reads
// again. B: not installed limits the drive test to A:.
void ReadDriveSection();
// Rewrites LBCFG.DAT with the current settings, keeping the other sections and LBCFG.OLD.
void WriteDriveSection();
// MainWindow over the screen and WorkWindow inside it; ends the run with NoMemory when the kit
// can't make them.
void OpenDriveDialog();
// The two questions, then the rewrite; ends the run with Success unless the reader ran it.
void AskInstalledDrives();

}  // namespace lb::driveutil::slotspy
