// File-name utilities of the kit: 8.3 shortening, directory and name parts, extensions. DOS
// paths use "\" and an optional "X:".
#pragma once

#include <string>
#include <string_view>

namespace lb::kit {

// Cuts every component between ":" and "\" to a name of at most 8 characters and an optional
// "." with at most 3; doubled backslashes go; case is kept; ";" is an ordinary character.
// C:\UTILITIES\PATHS -> C:\UTILITIE\PATHS.
std::string ShortenPathTo83(std::string_view path);
// The text before the last ":" or "\", keeping the "\" of a drive root (C:\X.EXE -> C:\) and
// the colon of a bare drive (C:X.EXE -> C:); "" for a bare name.
std::string DirectoryPart(std::string_view path);
// The text after the last ":" or "\".
std::string FileNamePart(std::string_view path);
// Appends "\" unless the text ends with ":" or "\" or is empty.
std::string EnsureTrailingBackslash(std::string_view path);
// Replaces the extension of the file-name part, or adds one; `ext` with or without its ".".
std::string ReplaceExtension(std::string_view path, std::string_view ext);

}  // namespace lb::kit
