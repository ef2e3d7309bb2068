// Drives, directories and disks: current drive and directory, make and change directory,
// directory search, free space, allocation information and the drive parameter block.
// Drive numbers: 0 = default drive, 1 = A: in the calls that take them so; letters elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace lb::platform::dos {

char CurrentDrive();                 // 19h, 'A'..'Z'
ErrorCode SelectDrive(char letter);  // 0Eh; invalid drive: 15
int LastDriveCount();                // drives the machine has letters for
// 47h: current directory of a drive without drive or leading "\" ("" at the root).
// drive: 0 = default, 1 = A:.
ErrorCode GetCurrentDirectory(int drive, std::string& dir);
// 3Bh, on the drive the path names. A drive prefix selects that drive first, and it stays
// selected when the directory part fails; a bare "X:" selects the drive and changes nothing
// (21 without a readable disk, 3 when its current directory has gone).
ErrorCode ChangeDirectory(std::string_view path);
ErrorCode MakeDirectory(std::string_view path);    // 39h
ErrorCode RemoveDirectory(std::string_view path);  // 3Ah

// Find first / next (4Eh / 4Fh). The record is the DTA's.
struct FindRecord {
  std::uint8_t reserved[21] = {};
  std::uint8_t attributes = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t size = 0;
  std::string name;  // "NAME.EXT"; for a volume label the 8.3 form of the label
  // search state kept by the layer
  std::string pattern_dir;
  std::string pattern_name;
  std::uint8_t mask = 0;
  int next_index = 0;
  std::uint64_t search = 0;  // which search listed the entries it goes on in
  std::string last_name;     // the entry found last, to go on after when listed anew
};
// 0 found; 18 no (further) match in an existing, readable directory; 2 (FindFirst only) for a
// name without wildcards that is not there; 3 a missing directory or a pattern ending in "\";
// 15 / 21 no such drive / no readable disk. A failed call leaves an empty name. A drive's volume
// label is found in its root with the mask attr::kVolume.
ErrorCode FindFirst(std::string_view pattern, std::uint8_t mask, FindRecord& rec);
ErrorCode FindNext(FindRecord& rec);

// 36h. Returns false (AX = FFFFh) for a drive that does not exist or holds no readable disk.
struct DiskFree {
  std::uint16_t sectors_per_cluster = 0;
  std::uint16_t free_clusters = 0;
  std::uint16_t bytes_per_sector = 0;
  std::uint16_t total_clusters = 0;
};
bool GetDiskFree(int drive, DiskFree& out);  // drive: 0 = default, 1 = A:

// 1Ch: media descriptor byte of a drive; false (AL = FFh) when it can't be read.
bool GetMediaDescriptor(int drive, std::uint8_t& media);

// 32h: drive parameter block (the fields programs read). false (AL = FFh) for an invalid
// drive or no readable disk. A mapped letter answers with its host drive's block.
struct DriveParams {
  std::uint8_t drive_number = 0;       // byte 0, 0 = A:
  std::uint16_t bytes_per_sector = 0;  // 02h
  std::uint8_t fat_count = 0;          // 08h
  std::uint16_t highest_cluster = 0;   // 0Dh
  std::uint16_t sectors_per_fat = 0;   // 0Fh
  std::uint8_t media = 0;              // 16h
};
bool GetDriveParams(int drive, DriveParams& out);

}  // namespace lb::platform::dos
