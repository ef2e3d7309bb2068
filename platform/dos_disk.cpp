// Disk space, media descriptor and drive parameter block (36h, 1Ch, 32h).
#include <algorithm>

#include "platform/detail/disk_usage.h"
#include "platform/detail/dos_geometry.h"
#include "platform/dos_drives.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace {

// The letter a drive number names (0 = default, 1 = A:), or 0.
char LetterOf(int drive) {
  // The default drive's letter comes from the configuration at each call, so drive 0 follows every
  // drive change.
  if (drive == 0) return machine().config.current_drive;
  if (drive < 1 || drive > 26) return 0;
  return char('A' + drive - 1);
}

// The physical drive behind a drive number, when it holds a readable disk.
char ReadableDrive(int drive) {
  char letter = LetterOf(drive);
  // The check takes the letter as DOS sees it; only then is it mapped to the physical drive, whose
  // configuration and usage the callers read. 0 stands for every failure.
  if (!letter || CheckDrive(letter, false) != err::kNone) return 0;
  return PhysicalDrive(letter);
}

// Indexes without a check: `physical` must be 'A' to 'Z', so a 0 from ReadableDrive has to be
// caught first.
const DriveConfig& Config(char physical) {
  return machine().config.drives[std::size_t(physical - 'A')];
}

}  // namespace

std::uint32_t detail::FreeClusters(char physical) {
  const DriveConfig& d = Config(physical);
  const detail::Geometry g = detail::GeometryOf(d);
  // A configured free size replaces the count of used clusters. It rounds down to whole clusters,
  // so 10000 bytes at 1024 a cluster gives 9, and is capped at the disk's total in 64 bits before
  // narrowing.
  if (d.free_bytes) {
    return std::uint32_t(
        std::min<std::uint64_t>(*d.free_bytes / g.ClusterBytes(), g.total_clusters));
  }
  const std::uint64_t used = UsedClusters(physical);
  // The subtraction is unsigned: with more clusters used than the disk has, it would wrap to a
  // huge free count instead of 0.
  return used >= g.total_clusters ? 0 : std::uint32_t(g.total_clusters - used);
}

bool detail::RootDirectoryFull(char physical) {
  const DriveConfig& d = Config(physical);
  // A volume label takes a root entry of its own: with 112 entries, 111 files and a label fill the
  // root.
  const std::size_t used = RootEntries(physical) + (d.label.empty() ? 0 : 1);
  return used >= detail::GeometryOf(d).root_entries;
}

bool GetDiskFree(int drive, DiskFree& out) {
  // On failure `out` is left as the caller passed it.
  char physical = ReadableDrive(drive);
  if (!physical) return false;
  const detail::Geometry g = detail::GeometryOf(Config(physical));
  out.sectors_per_cluster = g.sectors_per_cluster;
  out.bytes_per_sector = g.bytes_per_sector;
  out.total_clusters = g.total_clusters;
  out.free_clusters = std::uint16_t(detail::FreeClusters(physical));
  return true;
}

bool GetMediaDescriptor(int drive, std::uint8_t& media) {
  char physical = ReadableDrive(drive);
  if (!physical) return false;
  media = detail::GeometryOf(Config(physical)).media;
  return true;
}

bool GetDriveParams(int drive, DriveParams& out) {
  char physical = ReadableDrive(drive);
  if (!physical) return false;
  const detail::Geometry g = detail::GeometryOf(Config(physical));
  // Counts from 0 for A:, unlike the `drive` argument, where 0 is the default drive and 1 is A:.
  out.drive_number = std::uint8_t(physical - 'A');
  out.bytes_per_sector = g.bytes_per_sector;
  out.fat_count = g.fat_count;
  out.highest_cluster = g.HighestCluster();
  out.sectors_per_fat = g.sectors_per_fat;
  out.media = g.media;
  return true;
}

}  // namespace lb::platform::dos
