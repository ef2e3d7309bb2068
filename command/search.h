// Where a command word is found as a program: in the current directory, then along PATH,
// trying .COM, .EXE and .BAT in that order in each directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lb::command {

// `word` as typed (a name, with or without an extension, or a path). `path` is PATH's value.
// Returns the full DOS path of the file found; nullopt when there is none, or the word has an
// extension other than .COM, .EXE, .BAT or holds wildcards. When nothing is found, `gone` (if
// given) gets the first place on the way that holds a program link whose build is gone.
std::optional<std::string> FindProgram(std::string_view word, std::string_view path,
                                       std::string* gone = nullptr);

bool IsBatchFile(std::string_view dos_path);

}  // namespace lb::command
