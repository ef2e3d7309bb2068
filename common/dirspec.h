// Checks, normal forms and existence tests of drive-and-directory specifications, and the
// attribute clearing done before a protected data file is rewritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lb::common {

// Removes one trailing ";" and then one trailing "\".
void StripPathEnd(std::string& s);
bool IsValidDirSpec(std::string_view s);
// 8.3 components; empty when not valid; a bare drive letter completed to its root.
void NormaliseDirSpec(std::string& s);
// Normalises s, then tries to change to it and changes back, on the default drive and on
// the drive s names.
bool DirAccessible(std::string& s);
// Normalises s, then tests whether the drive or directory exists.
bool DirSpecExists(std::string& s);
void ClearFileAttr(std::string_view name, std::uint16_t mask);
// Hidden, system, read-only off, in that order, so a protected file can be read and written.
void ClearProtection(std::string_view name);

}  // namespace lb::common
