// DOS names and paths on the machine's drives: 8.3 names, wildcard patterns, resolution of a
// DOS path ("X:", "\" or "/", ".", "..", the drive's current directory) into canonical upper-case
// components, and where such a path lies in the drive's host folder.
//
// Choices where DOS leaves room:
// - A component longer than 8.3 is refused, not cut short: 3 (path not found) for a directory
//   component, 2 (file not found) for the name at the end of a file path.
// - The directory part of a resolved path is at most 64 characters ("\A\B..."); longer: 3.
// - A drive letter without a drive: 15.
// - ".." at a root stays at the root; a mapped letter's root is the mapped directory, so no
//   path reaches above it.
// - A host entry is seen by DOS only when its name is a DOS name (in any letter case), it is
//   not a device name, and it is a file or directory. A host link is followed only when it
//   stays inside the drive's host folder, or when it is a program link: a link to an executable
//   file outside, which DOS may read but not change.
// - What DOS does not see is never written through or replaced: a new entry whose host name is
//   taken by a link that leaves the drive or leads nowhere, or by a device, is refused with 3.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace lb::platform::dos {

// Bytes a DOS name may hold: letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and 80h-FFh.
bool IsDosNameChar(char c);

// The canonical form of one 8.3 name ("readme.txt" -> "README.TXT", "NAME." -> "NAME"), or
// nullopt when it is not a DOS name. With `wildcards`, "*" and "?" are accepted too.
std::optional<std::string> CanonicalName(std::string_view name, bool wildcards = false);

// CON, PRN, LPT1, NUL, AUX, with or without an extension ("NUL.TXT"); canonical input.
bool IsDeviceName(std::string_view canonical_name);

// DOS wildcard match of a canonical name against a canonical pattern, in the 11-character
// name and extension halves: "*" fills the rest of its half with "?", "?" matches any
// character or the blank padding. So "*" matches only names without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// A volume label as directory search reports it: the first 8 characters, then "." and the
// rest when it is longer ("DATADISK001" -> "DATADISK.001"); blanks at the end of either half
// are dropped.
std::string LabelAs83(std::string_view label);

// What a path names, which decides its error codes and how its last component is read.
enum class PathUse {
  File,       // last component a file name; invalid last name: 2
  Directory,  // every component a directory; a trailing "\" is allowed
  Pattern,    // last component may hold wildcards, "." and ".." there are names
};

// A DOS path resolved to the letter it names and its components below that letter's root.
struct DosPath {
  char drive = 0;                  // 'A'..'Z'
  std::vector<std::string> parts;  // canonical, upper case; empty = the root
  bool bare_drive = false;         // the text was "X:" alone
  // "C:\LB\X.DAT"; "C:\" for the root.
  std::string Text() const;
  // The path without its last component (the root stays the root).
  DosPath Parent() const;
};

// Parses `text` on the loaded machine. Errors: 15 no such drive; 3 a bad or missing
// directory component; 2 a bad name at the end of a file path or pattern.
ErrorCode ParseDosPath(std::string_view text, PathUse use, DosPath& out);

// --- Drives -------------------------------------------------------------------------------

// Whether the drive is there (15 otherwise) and can be read, or written with `write`:
// a floppy without a readable diskette 21, a write-protected one 19 (for writes). A mapped
// letter answers for its host drive.
ErrorCode CheckDrive(char letter, bool write);

// The drive whose host folder holds a letter's files: the letter itself, or a mapped
// letter's host drive. 0 for a letter without a drive.
char PhysicalDrive(char letter);

// The same path on the physical drive (a mapped letter's directory put in front). This is
// the form attributes are kept under.
DosPath ToPhysical(const DosPath& path);

// The host folder behind a physical drive's root.
const std::filesystem::path& DriveRootFolder(char physical);
// The same folder with links resolved, as far as it exists (drive folders are made lazily,
// for writes).
const std::filesystem::path& CanonicalRoot(char physical);

// --- Host entries --------------------------------------------------------------------------

// Its host paths are text (a path splits itself into components whenever it is made, and
// most lookups only ask what is there).
struct HostEntry {
  std::string name;     // canonical DOS name
  std::string host;     // host path to open (links inside the drive resolved)
  std::string entry;    // the host directory entry itself (the link, for a link)
  std::string program;  // a program link: the executable it leads to
  bool directory = false;
  bool program_link = false;  // a link to an executable outside the drive: read only
  std::uintmax_t size = 0;    // files
  std::time_t mtime = 0;      // last written, host time
};

// The same as a listing gives it, without host paths: an entry that is a link inside the drive
// has its resolved place in `target`, every other one lies at its folder / host_name.
struct ListedEntry {
  std::string name;       // canonical DOS name
  std::string host_name;  // its name in the host folder
  std::filesystem::path target;
  bool directory = false;
  bool program_link = false;
  std::uintmax_t size = 0;
  std::time_t mtime = 0;
};

// The DOS-visible entries of a host directory of drive `physical`, by name, one per DOS name,
// with one stat an entry. A folder that does not exist lists as empty.
std::vector<ListedEntry> ListDosEntries(char physical, const std::filesystem::path& dir);

// ListDosEntries with host paths.
std::vector<HostEntry> ListHostDirectory(char physical, const std::filesystem::path& dir);

// The host folder of a directory given by physical components; 3 when a component is missing
// or a file.
ErrorCode HostDirectory(char physical, const std::vector<std::string>& parts,
                        std::filesystem::path& dir);

// What a search that looks up several names in the same few directories keeps between its
// lookups, so that it resolves each directory once: a program search tries .COM, .EXE and
// .BAT in each directory of PATH, and then asks of the names it did not find whether a
// program link lies there. Which names a folder holds it takes from the folder's name index
// while that is still good (one stat), and stats only the names there. It holds what it saw
// for one search only: a lookup without it (every DOS service) looks at the folders afresh.
struct DirectorySearch {
  char drive = 0;  // the physical directory looked in last
  std::vector<std::string> parts;
  bool resolved = false;
  ErrorCode error = err::kNone;  // HostDirectory's answer for it
  std::string host;              // its host folder
  bool index_looked = false;     // whether the search looked for a name index of it kept
  std::uint64_t index = 0;       // the name index of it the search holds, 0 for none
  std::string tried;             // the name a lookup there looked at last, in upper case
  bool tried_link = false;       // whether that was a link
};

// Looks up a path's last component in its directory (the parent must exist, else 3). `found`
// is empty when the entry is missing. For the root, `found` is a directory entry.
ErrorCode LocateEntry(const DosPath& physical_path, std::filesystem::path& parent_dir,
                      std::optional<HostEntry>& found, DirectorySearch* search = nullptr);
// The same with the parent folder as text, for a service that may not need it as a path.
ErrorCode LocateEntry(const DosPath& physical_path, std::string& parent_dir,
                      std::optional<HostEntry>& found, DirectorySearch* search = nullptr);

// Where a new entry `name` (canonical) goes in the host folder `dir`: its upper-case host name,
// which must be free. What DOS does not see there (a link that leaves the drive or points
// nowhere, a device or pipe) is neither followed nor replaced: 3, as for a path that is not
// there. Every service that makes an entry takes its host path from here.
ErrorCode NewEntryPath(const std::filesystem::path& dir, const std::string& name,
                       std::filesystem::path& host);

// The host folder of a directory given by physical components, with the missing ones made on
// the way under the same rule: 3 when a component is a file or a host entry DOS does not see.
ErrorCode MakeHostDirectory(char physical, const std::vector<std::string>& parts,
                            std::filesystem::path& dir);

// Where a program link at a full DOS path leads when that is no program any more (its build
// was moved or removed); nullopt for anything else. DOS does not see such a link; the machine
// names it so that a user learns what went and that lbdos install puts it back.
std::optional<std::filesystem::path> GoneProgramOf(std::string_view path,
                                                   DirectorySearch* search = nullptr);
// The same for a path already parsed (PathUse::File).
std::optional<std::filesystem::path> GoneProgramOf(const DosPath& path,
                                                   DirectorySearch* search = nullptr);

}  // namespace lb::platform::dos
