// Where the interpreter's text goes: what a command prints through the standard output
// (handle 1, which a redirection may point at a file, a device or a pipe), its complaints
// through the standard error (handle 2, which stays on the console).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_error.h"

namespace lb::command::out {

void Write(std::string_view text);
void Line(std::string_view text = {});
void ErrorLine(std::string_view text);

// What went wrong with the writes through the standard output since the last call.
struct WriteFailure {
  platform::dos::ErrorCode error = 0;  // the first write DOS failed
  bool disk_full = false;              // a write the disk had no room for
  bool Any() const { return error != 0 || disk_full; }
};
WriteFailure TakeWriteFailure();

}  // namespace lb::command::out
