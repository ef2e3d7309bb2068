// The console: teletype output into video memory inside an output window, and line input.
// Each row the cursor leaves by a line end, a wrap or a scroll is also written to the host's
// standard output, so command-line runs print what a user would read: only rows that console
// output wrote to in this run, and only from a window as wide as the screen (the kit's
// framed windows are not printed). On a terminal the lines follow when the run ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lb::platform::console {

struct Window {  // 0-based screen cells, inclusive
  int left = 0, top = 0, right = 79, bottom = 24;
};

// At the start of a run: the whole screen as window, attribute 07h, no row written yet.
void StartConsole();

void SetWindow(const Window& w);  // cursor moves to the window's top-left
Window GetWindow();
void ResetWindow();  // the whole screen

void SetAttribute(std::uint8_t attr);  // attribute of written characters
std::uint8_t Attribute();

// CR to column 1, LF to the next row (scrolling the window on its last row), BS one left,
// BEL rings; other bytes are written at the cursor, wrapping after the window's last column.
void Write(std::string_view text);
void WriteLine(std::string_view text = {});

// Reads a line (echoed, ended by Enter, BkSp edits), at most max_len characters.
std::string ReadLine(std::size_t max_len = 255);

// Called at the end of a run: prints the cursor's row when the run wrote to it.
void FlushPendingRow();
// Around a child program run on the same machine: the cursor's row is printed before it, and
// the rows it writes are its own to print, so the run goes on with none pending (and a line
// end in the row the child left the cursor in prints nothing again).
void ForgetPendingRows();

// A line of the host's standard input (a file, a pipe, or a terminal in its line mode), for a
// run that has neither a key script nor a drawn terminal to read from. Read a byte at a time,
// so a child run reads on where this one stopped. False at the end of the input (also a line
// that is a Ctrl-Z alone, as DOS ends redirected input).
bool ReadStandardInputLine(std::string& line);

}  // namespace lb::platform::console
