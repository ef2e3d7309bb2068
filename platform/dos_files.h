// DOS file services by handle (interrupt 21h 3Ch-46h, 56h, 43h). Paths are DOS paths
// ("C:\LB\X.DAT", "X.DAT", "..\Y"); every call resolves them on the machine's drives and
// refuses names that are not DOS names. Results are DOS error codes (0 = success).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace lb::platform::dos {

using Handle = std::uint16_t;

struct DirectorySearch;
struct DosPath;

enum class OpenMode : std::uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class SeekFrom : std::uint8_t { Start = 0, Current = 1, End = 2 };

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

// Handles 0-4 are the standard devices (CON input, CON output, error, AUX, PRN). The names
// CON, PRN, LPT1, NUL and AUX open devices, with any extension and in any existing directory.
// A floppy without a readable diskette fails every call with 21, a write-protected one every
// change with 19. A write the drive's free space can't hold writes what fits (done < count).
ErrorCode CreateFile(std::string_view path, std::uint8_t attributes, Handle& handle);       // 3Ch
ErrorCode OpenFile(std::string_view path, OpenMode mode, Handle& handle);                   // 3Dh
ErrorCode CloseFile(Handle handle);                                                         // 3Eh
ErrorCode ReadFile(Handle handle, void* buffer, std::uint16_t count, std::uint16_t& done);  // 3Fh
ErrorCode WriteFile(Handle handle, const void* buffer, std::uint16_t count,
                    std::uint16_t& done);     // 40h
ErrorCode DeleteFile(std::string_view path);  // 41h
ErrorCode SeekFile(Handle handle, std::int32_t distance, SeekFrom from,
                   std::uint32_t& position);                                   // 42h
ErrorCode GetFileAttributes(std::string_view path, std::uint8_t& attributes);  // 4300h
ErrorCode SetFileAttributes(std::string_view path, std::uint8_t attributes);   // 4301h
ErrorCode RenameFile(std::string_view from, std::string_view to);              // 56h
// GetFileAttributes of a path already parsed (ParseDosPath), in a search that looks up several
// names in the same few directories (a program search): `search` (dos_path.h) keeps the
// directory it resolved for the next name. A device name needs its directory to be there.
ErrorCode GetFileAttributes(const DosPath& path, std::uint8_t& attributes, DirectorySearch& search);
// 4400h / 4401h: device information word of a handle (bit 7 set for a device, bit 5 raw).
ErrorCode GetDeviceInfo(Handle handle, std::uint16_t& info);
ErrorCode SetDeviceInfo(Handle handle, std::uint16_t info);

// 45h: a second handle on the same open file (one position, closed with the last of them).
ErrorCode DuplicateHandle(Handle handle, Handle& copy);
// 46h: `target` is made a handle on `handle`'s file; what it had open is closed.
ErrorCode ForceDuplicateHandle(Handle handle, Handle target);
// 5Ah: creates a file of a name not in use in `dir` ("C:\", "C:\TEMP"); `path` is its DOS path.
ErrorCode CreateTempFile(std::string_view dir, std::uint8_t attributes, Handle& handle,
                         std::string& path);

// A child run inherits the standard handles 0-2 as they stand (a redirected one on its file):
// adds what it needs to `env` (NAME=value) and the host descriptors it must keep open across
// exec to `descriptors`. The child takes them when it first uses a handle.
void HandStandardHandlesToChild(std::vector<std::string>& env, std::vector<int>& descriptors);

// Closes every handle the run left open (program end).
void CloseAllFiles();

}  // namespace lb::platform::dos
