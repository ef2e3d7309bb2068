/*
 * Wraps DOS drive queries for the rest of the kit. ClassifyDrive narrows a drive down by
 * elimination, using the media byte and the drive parameter block, and the order of its tests
 * decides the class.
 */
#include "kit/drives.h"

#include "kit/strings.h"
#include "platform/dos_drives.h"
#include "platform/dos_system.h"

namespace lb::kit {

bool QueryDriveSpace(std::uint8_t drive, std::uint16_t& available_clusters,
                     std::uint16_t& total_clusters, std::uint16_t& bytes_per_sector,
                     std::uint16_t& sectors_per_cluster) {
  platform::dos::DiskFree info;
  if (!platform::dos::GetDiskFree(drive, info)) return false;
  available_clusters = info.free_clusters;
  total_clusters = info.total_clusters;
  bytes_per_sector = info.bytes_per_sector;
  sectors_per_cluster = info.sectors_per_cluster;
  return true;
}

DriveClass ClassifyDrive(char letter, char& mapped_letter) {
  mapped_letter = letter;
  const char up = UpperChar(letter);
  if (up < 'A' || up > 'Z') return DriveClass::InvalidDrive;
  const int n = up - 'A' + 1;
  std::uint8_t media = 0;  // a drive DOS can't answer 1Ch for has no media byte to go by
  // Zero matches none of the media tests, so such a drive ends as UnknownDisk unless the block
  // shows it mapped or with a single FAT.
  if (!platform::dos::GetMediaDescriptor(n, media)) media = 0;
  platform::dos::DriveParams dpb;
  if (!platform::dos::GetDriveParams(n, dpb)) return DriveClass::InvalidDrive;
  // Comes before the other tests, which would otherwise describe the target drive. Example: E: is
  // n = 5, and a block with drive number 2 maps it to 'C'.
  if (dpb.drive_number != n - 1) {
    mapped_letter = static_cast<char>('A' + dpb.drive_number);
    return DriveClass::SubstDrive;
  }
  if (dpb.fat_count == 1) return DriveClass::RamDisk;
  if (media == 0xF8) return DriveClass::HardDisk;
  // Only the low byte of the sectors-per-FAT word is looked at (byte 0Fh of the block).
  const auto fat_low = static_cast<std::uint8_t>(dpb.sectors_per_fat & 0xFF);
  if (media == 0xFD && fat_low != 2) return DriveClass::Bernoulli;
  if (media >= 0xF9) {
    // Cluster numbers start at 2, so the highest is the count plus one: a 360K diskette has 354
    // clusters, ending at 355.
    switch (dpb.highest_cluster) {
      case 355:
        return DriveClass::Floppy360K;
      case 714:
      case 1423:
        return DriveClass::Floppy720K;
      case 2372:
        return DriveClass::Floppy1200K;
      default:
        return DriveClass::OtherFloppy;
    }
  }
  if (media == 0xF0 && dpb.highest_cluster == 2848) return DriveClass::Floppy1440K;
  return DriveClass::UnknownDisk;
}

void SetDosBreakCheck(bool on) {
  platform::dos::SetBreakFlag(on);
}

}  // namespace lb::kit
