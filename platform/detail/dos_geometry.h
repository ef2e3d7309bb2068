// The disk geometry behind each kind of drive and floppy format: what functions 36h, 1Ch and
// 32h answer, and the cluster size that full-disk writes are measured in.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace lb::platform::dos::detail {

struct Geometry {
  std::uint8_t media;
  std::uint8_t fat_count;
  std::uint16_t sectors_per_fat;
  std::uint16_t bytes_per_sector;
  std::uint16_t sectors_per_cluster;
  std::uint16_t total_clusters;  // data clusters; the highest cluster number is this + 1
  std::uint16_t root_entries;    // room in the root directory, the volume label included
  constexpr std::uint16_t HighestCluster() const { return std::uint16_t(total_clusters + 1); }
  constexpr std::uint32_t ClusterBytes() const {
    return std::uint32_t(bytes_per_sector) * sectors_per_cluster;
  }
};

constexpr Geometry FloppyGeometry(FloppyFormat f) {
  switch (f) {
    case FloppyFormat::F160K:
      return {0xFE, 2, 1, 512, 1, 313, 64};
    case FloppyFormat::F180K:
      return {0xFC, 2, 2, 512, 1, 351, 64};
    case FloppyFormat::F320K:
      return {0xFF, 2, 1, 512, 2, 315, 112};
    case FloppyFormat::F360K:
      return {0xFD, 2, 2, 512, 2, 354, 112};
    case FloppyFormat::F720K:
      return {0xF9, 2, 3, 512, 2, 713, 112};
    case FloppyFormat::F1200K:
      return {0xF9, 2, 7, 512, 1, 2371, 224};
    case FloppyFormat::F1440K:
      return {0xF0, 2, 9, 512, 1, 2847, 224};
    case FloppyFormat::F2880K:
      return {0xF0, 2, 9, 512, 2, 2863, 240};
  }
  return {0xF0, 2, 9, 512, 1, 2847, 224};
}

// A 256 MB fixed disk (FAT16), a 2 MB RAM disk with one FAT, an 8 MB removable cartridge.
inline constexpr Geometry kFixedDisk{0xF8, 2, 254, 512, 8, 65000, 512};
inline constexpr Geometry kRamDisk{0xF8, 1, 12, 512, 1, 4000, 64};
inline constexpr Geometry kCartridge{0xFD, 2, 3, 512, 16, 1000, 256};

constexpr Geometry GeometryOf(const DriveConfig& d) {
  switch (d.kind) {
    case DriveKind::Floppy:
      return FloppyGeometry(d.format);
    case DriveKind::RamDisk:
      return kRamDisk;
    case DriveKind::Cartridge:
      return kCartridge;
    default:
      return kFixedDisk;
  }
}

static_assert(FloppyGeometry(FloppyFormat::F1440K).ClusterBytes() * 2847u / 1024u == 1423u);
static_assert(FloppyGeometry(FloppyFormat::F360K).ClusterBytes() * 354u / 1024u == 354u);

// Whether the root directory of a physical drive has no room for another entry (defined in
// dos_disk.cpp).
bool RootDirectoryFull(char physical);

// Clusters free on a physical drive: the config's fixed free space when set, else the total
// less what the drive's files and directories occupy (defined in dos_disk.cpp).
std::uint32_t FreeClusters(char physical);

}  // namespace lb::platform::dos::detail
