// The kit's DOS utilities: disk space, drive classification and the DOS break flag. A failing
// call leaves its code in the run-time's runtime::LastDosError.
#pragma once

#include <cstdint>

namespace lb::kit {

// DOS get disk free space (36h) for drive 1 = A:. False, with the outputs untouched, when DOS
// answers FFFFh (no such drive, or no readable disk in it).
bool QueryDriveSpace(std::uint8_t drive, std::uint16_t& available_clusters,
                     std::uint16_t& total_clusters, std::uint16_t& bytes_per_sector,
                     std::uint16_t& sectors_per_cluster);

enum class DriveClass : std::uint8_t {
  Floppy360K = 0,
  Floppy720K = 1,
  Floppy1200K = 2,
  Floppy1440K = 3,
  OtherFloppy = 4,
  Bernoulli = 5,
  HardDisk = 6,
  RamDisk = 7,
  SubstDrive = 8,
  UnknownDisk = 9,
  InvalidDrive = 10,
};

// The class of a drive from its media descriptor (1Ch) and drive parameter block (32h).
// `mapped_letter` gets the letter itself, or for a letter that DOS answers with another
// drive's block, that drive's letter.
DriveClass ClassifyDrive(char letter, char& mapped_letter);

// DOS break checking (3301h).
void SetDosBreakCheck(bool on);

}  // namespace lb::kit
