// What the drives' files take, kept without walking a drive: the machine's settings carry
// each drive's count per directory (DriveConfig::usage), every DOS service that changes a drive
// tells it here with one call, and a directory whose host folder was changed from outside (by
// hand, by lbdos, by another program) is seen by its stamp and counted again by itself.
//
// What is picked up from the host: entries made, removed or renamed in a folder, a folder
// replaced or gone (each changes its folder's stamp). A file rewritten in place from the host
// without a change to its folder is counted when its folder next changes, or after a boot.
#pragma once

#include <cstdint>
#include <filesystem>

namespace lb::platform::dos::detail {

// Clusters the files and subdirectories of a physical drive take.
std::uint64_t UsedClusters(char physical);
// DOS-visible entries in the root directory of a physical drive (the label not counted).
std::uint32_t RootEntries(char physical);

// The changes, each told once by the service that makes it, after it made it. `dir` is the
// host folder of the directory whose entries changed (an entry made, removed or renamed).
void EntriesChanged(char physical, const std::filesystem::path& dir);
// A file in host folder `dir` now has `new_size` bytes instead of `old_size`.
void FileResized(char physical, const std::filesystem::path& dir, std::uint64_t old_size,
                 std::uint64_t new_size);
// What a search shows changed without a change of space: attributes set, the state read
// again after a child run (which keeps the count it saved).
void ListingsStale();
// Files may have changed without a change to their folders (put back at load after a killed
// run, a boot reading the disks afresh): every drive is counted afresh when next asked.
void DrivesChangedOutside();

// Moves on with every change above, so a listing kept while it stays is still what DOS sees.
std::uint64_t DriveChanges();

}  // namespace lb::platform::dos::detail
