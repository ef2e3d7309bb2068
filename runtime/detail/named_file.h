// Erase and rename by the DOS name a file variable is bound to: the same for text and record
// files, which both keep that name in `name`.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "runtime/io.h"

namespace lb::runtime::detail {

template <typename File>
void EraseNamed(File& f, const std::source_location& where) {
  if (IoBlocked(where)) return;
  SetIoResult(platform::dos::DeleteFile(f.name), where);
}

template <typename File>
void RenameNamed(File& f, std::string_view new_name, const std::source_location& where) {
  if (IoBlocked(where)) return;
  platform::dos::ErrorCode e = platform::dos::RenameFile(f.name, new_name);
  if (e != 0) {
    SetIoResult(e, where);
    return;
  }
  f.name = std::string(new_name);
}

}  // namespace lb::runtime::detail
