// The path manager's full-screen message boxes: memory error, execution failure, path full
// and file-not-found warning. Each opens the message window with the given title (the
// program's title when empty), writes its fixed lines centred, waits at " Strike any key "
// and takes the window away again.
#pragma once

#include <string_view>

namespace lb::pathman {

void ShowMemoryErrorBox(std::string_view title);
void ShowExecFailureBox(std::string_view title);
void ShowPathFullBox(std::string_view title);
// The warning names the file-name part of file_name, blank-padded on the left to 12.
void ShowFileNotFoundWarning(std::string_view title, std::string_view file_name);

}  // namespace lb::pathman
