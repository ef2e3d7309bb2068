// SLOTSPY's main block and its diskette test: which of the floppy drives A: and B: answer the
// disk-space query, the kind of each readable diskette, its capacity, and the lines that say so.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/exitframe.h"
#include "kit/drives.h"
#include "kit/module_state.h"

namespace lb::driveutil::slotspy {

// The names of the drive classes, each stored padded to 12 characters.
inline constexpr std::array<std::string_view, 11> DriveClassNames{
    "360K        ", "720K        ", "1.2 Meg     ", "1.44 Meg    ", "OtherFloppy ", "Bernoulli   ",
    "HardDisk    ", "RamDisk     ", "SubstDrive  ", "UnknownDisk ", "InvalidDrive",
};

// What QueryDriveSpace fills, in its order.
struct DiskInfo {
  std::uint16_t AvailableClusters = 0;
  std::uint16_t TotalClusters = 0;
  std::uint16_t BytesPerSector = 0;
  std::uint16_t SectorsPerCluster = 0;
};

// The test's results with their start values; `disk_test_state = DiskTestState{}` puts them
// back. A drive's class and capacity are set only when it is ready.
struct DiskTestState {
  DiskInfo Disk;
  bool AReady = false;
  bool BReady = false;
  bool BothReady = false;
  kit::DriveClass AClass = kit::DriveClass::UnknownDisk;
  kit::DriveClass BClass = kit::DriveClass::UnknownDisk;
  std::int32_t ACapacity = 0;  // KB
  std::int32_t BCapacity = 0;
  char MappedDriveLetter = 0;
  // The kind the run ends with: UsageShown or OptionError from the usage, a drive result
  // after the test; Fatal before either.
  common::ExitKind RunState = common::ExitKind::Fatal;
  // Extended mode: the tested drive's nominal capacity in KB, its result's ErrorLevel.
  std::int32_t TestedCapacity = 0;
};
inline kit::ModuleState<DiskTestState> disk_test_state;

inline std::int32_t& ACapacity = disk_test_state.ACapacity;
inline std::int32_t& BCapacity = disk_test_state.BCapacity;
inline common::ExitKind& RunState = disk_test_state.RunState;
inline std::int32_t& TestedCapacity = disk_test_state.TestedCapacity;

void ClearDiskInfo();
// Drive `number` (1 = A:) with its `letter`: ready when DOS answers the disk-space query; then
// its class, and its capacity in KB (the data area, not the free space).
void TestDrive(std::uint8_t number, char letter, bool& ready, kit::DriveClass& drive_class,
               std::int32_t& capacity);
// Without a line end: 0 A:'s class name, 1 B:'s, 2 both joined by " - "; any other value
// writes nothing.
void WriteDriveClassNames(std::uint8_t which);

// The main block.
[[noreturn]] void CheckDisketteDrives();

}  // namespace lb::driveutil::slotspy
