// Showing the screen to a person. On a terminal the video memory is drawn with code page 437
// as Unicode and attributes as colours, only changed cells each time; keys are read in raw
// mode. A terminal smaller than the screen leaves out the rows a user can best do without (see
// detail/term_view.h), and the run says so when it ends. The terminal is put back however
// the run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb::platform::display {

// True when standard input and output are a terminal and LB_NOTERM is not set.
bool TerminalWanted();

void Start();    // raw mode, alternate screen; no-op without a terminal
void Present();  // draw what changed since the last call
void Stop();     // restore the terminal (also run at exit and on fatal signals)
bool Active();
void Ring();  // the bell, on a terminal
// A row the console printed while the screen is drawn in the terminal: shown on the
// terminal's own screen once Stop has left the drawn one, as the lines of the run.
void HoldLine(std::string utf8_line);

// A child program run on the same machine while the screen is drawn here draws into this
// terminal as it stands: it neither enters nor leaves the terminal's screen, and hands the
// lines it printed back to this run (HoldLine). HandTerminalToChild adds to `env` what the
// child needs; TakeTerminalBack, after the child, takes its lines and redraws the whole
// screen. Without a drawn screen both do nothing.
void HandTerminalToChild(std::vector<std::string>& env);
void TakeTerminalBack();

// Terminal input decoded into key words; nullopt when no key arrives within timeout_ms.
std::optional<std::uint16_t> ReadTerminalKey(int timeout_ms);

// Optional snapshots (LB_SNAPSHOTS=DIR): the screen's characters and attributes, written as
// DIR/NNNN.txt each time the program waits for a key (numbers go on from the files there).
// The file: each screen row as UTF-8 text; an empty line; each row's attributes, two hex
// digits a cell; an empty line; "cursor ROW,COL shown" or "... hidden" (1-based).
void Snapshot();
// The text of a snapshot of the current screen, as written to the file.
std::string SnapshotText();

}  // namespace lb::platform::display
