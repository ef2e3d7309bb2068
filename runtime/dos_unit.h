// The run-time's DOS unit. Directory search and file attributes leave their DOS code in
// LastDosError (0 on success; critical errors as 150 + their number); directory changes and
// deleting a file by name follow the I/O result rules of io.h, as the file operations do.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/dos_drives.h"

namespace lb::runtime {

// The DOS layer's error cell. Programs clear it at fixed points.
inline std::uint16_t LastDosError = 0;

// The search record (21 reserved bytes, attributes, time and date, size, name "NAME.EXT").
using DirEntry = platform::dos::FindRecord;

// Find first / next (4Eh / 4Fh): the record is cleared first; LastDosError = the result.
void FindFirstDirEntry(std::string_view pattern, std::uint8_t mask, DirEntry& entry);
void FindNextDirEntry(DirEntry& entry);

// 4300h / 4301h. A failed read gives attributes 0.
void ReadFileAttributes(std::string_view name, std::uint16_t& attributes);
void WriteFileAttributes(std::string_view name, std::uint16_t attributes);

// "X:\DIR\SUB" of drive 0 = the default drive, 1 = A:, ... (a drive DOS refuses gives
// "X:\").
std::string CurrentDirectoryOf(int drive,
                               const std::source_location& where = std::source_location::current());
// A path with a drive selects that drive first.
void ChangeDirectory(std::string_view path,
                     const std::source_location& where = std::source_location::current());
void MakeSingleDirectory(std::string_view path,
                         const std::source_location& where = std::source_location::current());
void RemoveSingleDirectory(std::string_view path,
                           const std::source_location& where = std::source_location::current());
void DeleteNamedFile(std::string_view name,
                     const std::source_location& where = std::source_location::current());

}  // namespace lb::runtime
