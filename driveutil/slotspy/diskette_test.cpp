#include "driveutil/slotspy/diskette_test.h"

#include <string>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "common/mouse_aware.h"
#include "common/progdir.h"
#include "common/program.h"
#include "driveutil/mainblock_start.h"
#include "driveutil/slotspy/drive_config.h"
#include "driveutil/slotspy/exit.h"
#include "driveutil/slotspy/options.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"

namespace lb::driveutil::slotspy {

namespace {

// The module's own names for its state.
DiskInfo& Disk = disk_test_state.Disk;
bool& AReady = disk_test_state.AReady;
bool& BReady = disk_test_state.BReady;
bool& BothReady = disk_test_state.BothReady;
kit::DriveClass& AClass = disk_test_state.AClass;
kit::DriveClass& BClass = disk_test_state.BClass;
char& MappedDriveLetter = disk_test_state.MappedDriveLetter;

using K = common::ExitKind;

std::string ClassName(kit::DriveClass c) {
  return kit::StripBoth(DriveClassNames[std::size_t(c)]);
}

void WriteConfigurationLine() {
  if (AInstalled && BInstalled) {
    kit::ConsoleWriteLn("Configuration: Drives A and B installed");
  } else if (AInstalled) {
    kit::ConsoleWriteLn("Configuration: Drive A installed only");
  } else {
    kit::ConsoleWriteLn("Configuration: Drive B installed only");
  }
}

void WriteResultLine() {
  switch (RunState) {
    case K::NoDrivesReady:
      kit::ConsoleWriteLn("   No Readable Diskette Found in a Floppy Drive!");
      break;
    case K::DriveAReady:
      WriteDriveClassNames(0);
      kit::ConsoleWriteLn("Diskette Found in Floppy Drive A:");
      break;
    case K::DriveBReady:
      WriteDriveClassNames(1);
      kit::ConsoleWriteLn("Diskette Found in Floppy Drive B:");
      break;
    case K::BothDrivesReady:
      WriteDriveClassNames(2);
      kit::ConsoleWriteLn("Diskettes Found in Floppy Drives A: and B: respectively");
      break;
    default:
      break;
  }
}

}  // namespace

void ClearDiskInfo() {
  Disk = DiskInfo{};
}

void TestDrive(std::uint8_t number, char letter, bool& ready, kit::DriveClass& drive_class,
               std::int32_t& capacity) {
  ClearDiskInfo();
  ready = kit::QueryDriveSpace(number, Disk.AvailableClusters, Disk.TotalClusters,
                               Disk.BytesPerSector, Disk.SectorsPerCluster);
  if (!ready) return;
  drive_class = kit::ClassifyDrive(letter, MappedDriveLetter);
  const std::uint32_t bytes = std::uint32_t(Disk.BytesPerSector) * Disk.SectorsPerCluster *
                              std::uint32_t(Disk.TotalClusters);
  capacity = std::int32_t(bytes / 1024);
}

void WriteDriveClassNames(std::uint8_t which) {
  switch (which) {
    case 0:
      kit::ConsoleWrite("   " + ClassName(AClass) + " ");
      break;
    case 1:
      kit::ConsoleWrite("   " + ClassName(BClass) + " ");
      break;
    case 2:
      kit::ConsoleWrite("   " + ClassName(AClass) + " - " + ClassName(BClass) + " ");
      break;
  }
}

void CheckDisketteDrives() {
  RunState = K::Fatal;
  if (runtime::CommandLineArgumentCount() >= 1 &&
      runtime::CommandLineArgument(1).find('?') != std::string::npos) {
    FirstParam = "?";
    ShowDriveUsage();
  }
  StartMainBlock();
  common::LocateProgramDir();
  common::mouse_aware::PauseAndHideCursor();
  kit::SetDosBreakCheck(false);
  kit::BreakCheckFlag = false;

  ParseDriveOptions();
  // Extended mode tests one drive: A: unless B: was chosen.
  if (Extended && !BOnly) AOnly = true;
  if (!BOnly) TestDrive(1, 'A', AReady, AClass, ACapacity);
  if (!AOnly) TestDrive(2, 'B', BReady, BClass, BCapacity);
  ClearDiskInfo();
  BothReady = AReady && BReady;
  RunState = BothReady ? K::BothDrivesReady
             : BReady  ? K::DriveBReady
             : AReady  ? K::DriveAReady
                       : K::NoDrivesReady;

  common::DrawSeparatorLine();
  WriteConfigurationLine();
  WriteResultLine();
  common::DrawSeparatorLine();
  SelectDriveResultKind();
}

}  // namespace lb::driveutil::slotspy
