// Batch files read a line at a time: the file is opened, read from the context's position and
// closed again for every line, so it is read as it stands on the disk.
#pragma once

#include <string>
#include <string_view>

#include "command/shell.h"

namespace lb::command {

enum class BatchRead { Line, End, Missing };

// The next line (without its line end) of the context's file; its position moves past it. A
// Ctrl-Z ends the file. Missing: the file can't be opened any more.
BatchRead ReadBatchLine(BatchContext& ctx, std::string& line);

// GOTO: moves the position to the line after ":label" (the first 8 characters count, letter
// case ignored). False when the file has no such label (or is gone).
bool GotoLabel(BatchContext& ctx, std::string_view label);

}  // namespace lb::command
