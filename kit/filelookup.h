// File lookups of the kit on the machine's drives: full paths, plain files, the search along
// PATH, and the running program's own environment that the search reads.
#pragma once

#include <string>
#include <string_view>

namespace lb::kit {

// Drive letter and absolute path, resolved against the current drive and its directory, with
// "." and ".." taken out; upper case. C:\LB\..\DOS -> C:\DOS.
std::string ExpandToFullPath(std::string_view path);
// An existing file that is not a directory or volume label, whatever its attribute bits;
// relative names resolve against the current directory; a missing drive gives false.
bool PlainFileExists(std::string_view name);
// `name` when it is a plain file as given (the current directory), else the first entry of
// the own environment's PATH that holds it, as entry + "\" + name; "" when none does.
std::string LocateFileAlongPath(std::string_view name);

// The value of a variable in the running program's own environment (the block that word 2Ch
// of its PSP names); "" when it is missing. Names compare as DOS stores them (exactly).
std::string OwnEnvironmentValue(std::string_view name);

}  // namespace lb::kit
