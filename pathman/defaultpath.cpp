/*
 * Runs the two default path screens. The editor works on EditPath, a plain upper-cased copy of the
 * stored text, and leaves reading and saving to the callbacks handed to RunPathEditor. The restore
 * screen changes ActivePath only after a confirmation and a check that the environment can take
 * the growth, and then has NormalizePath process the result.
 */
#include "pathman/defaultpath.h"

#include <string>

#include "common/frame_windows.h"
#include "common/scramble.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/pathedit.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

void EditDefaultPathScreen() {
  EditPath =
      std::string_view(kit::UpperString(kit::StripBoth(common::UnscrambleText(DefaultPath))));
  RunPathEditor({
      .window_title = std::string(" Hit <ESC> to Exit without changes "),
      .title_line = [] { return std::string("Editing Default Path."); },
      .stored = [] { return common::UnscrambleText(DefaultPath); },
      .store =
          [] {
            DefaultPath = std::string_view(kit::UpperString(kit::StripBoth(EditPath)));
            kit::CursorHide();
            SavePathStore();
          },
      .activation = [] { return common::UnscrambleText(DefaultPath); },
  });
}

void RestoreDefaultPathScreen() {
  kit::CursorHide();
  common::WorkWindowHeight = std::uint8_t(kit::ScreenRows - 2);
  common::OpenWorkWindow("");
  const std::string stored = common::UnscrambleText(DefaultPath);
  if (ConfirmPathOverPath(" Default Path ", stored, "Confirm Restoration of Default Path.")) {
    common::HideCursorOnEntry();
    // The room is checked while ActivePath still holds the old path, so a refusal leaves it as it
    // was and only shows the advice.
    if (!EnvHasRoom(PathGrowth(stored))) {
      common::HideCursorOnExit();
      common::ShowEnvSpaceAdvice(ProgramTitleText());
    } else {
      ActivePath = std::string_view(stored);
      NormalizePath();
    }
  }
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

}  // namespace lb::pathman
