/*
 * Shows the yes/no questions in a window over all rows but the last, and each answer goes straight
 * through a pointer into its option. WritePathSection then saves all three options at once, so one
 * that was not asked must still hold its current value. The window is taken down before either
 * exit is chosen.
 */
#include "pathman/setup_screen.h"

#include <string>
#include <string_view>

#include "common/color_schemes.h"
#include "common/configfile.h"
#include "common/exitframe.h"
#include "common/scramble.h"
#include "kit/edit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

namespace {

constexpr kit::Attr kMonoQuestionColor = 0x0F;
constexpr std::string_view kWritingText = "Writing Default settings to Disk...";

struct SetupQuestion {
  std::string_view text;
  bool* option;
  int row_offset;  // from the middle row
};

}  // namespace

void EditSetup(bool ask_full_program_on_error) {
  const int w = kit::ScreenColumns;
  const int h = kit::ScreenRows;
  const kit::Attr color = common::MainColor;
  kit::WindowHandle window;
  if (!kit::DefineTextWindow(window, 1, 1, w, h - 1, true, true, true, color, color, color,
                             common::UnscrambleText(common::ProgramTitle)) ||
      !kit::ShowTextWindow(window)) {
    common::ErrorExit(common::ExitKind::NoMemory);
  }

  const kit::Attr saved = kit::ActiveTextAttribute;
  // Taken once, before the questions: a new answer on monochrome leaves the colours of this screen
  // alone.
  const kit::Attr attr = common::ForceMonoColors ? kMonoQuestionColor : color;
  kit::ActiveTextAttribute = attr;
  // Offsets count from h / 2: with 25 rows the questions stand on rows 7, 12 and 17, and the
  // closing message on row 21.
  const SetupQuestion questions[] = {
      {"Verify All Paths including on Drives A: and B: ?", &VerifyFloppies, -5},
      {"Execute Full program upon Command Line Error? ", &FullProgramOnError, 0},
      {"Execute TrailMap in Monographics (B&W) mode? ", &common::ForceMonoColors, 5},
  };
  kit::EditCoordsInWindow = true;
  for (const SetupQuestion& q : questions) {
    // Compared by address, not by value, so the skip holds whatever the option's setting or its
    // place in the table.
    if (q.option == &FullProgramOnError && !ask_full_program_on_error) continue;
    *q.option =
        kit::AskYesNo(q.text, h / 2 + q.row_offset, w / 2 - 25, attr, *q.option ? 'Y' : 'N');
  }
  kit::PutTextInWindow(kWritingText, h - 4, w / 2 - 18, attr);
  kit::ActiveTextAttribute = saved;

  const bool written = WritePathSection();
  kit::DestroyTextWindow(window);

  // Settings that did not reach the disk are not a success, whether the file went missing
  // or was left as it was.
  if (!written) common::ErrorExit(common::ExitKind::Fatal);
  if (!SetupFromMenu) common::ErrorExit(common::ExitKind::Success);
}

}  // namespace lb::pathman
