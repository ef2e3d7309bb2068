#include "pathman/pathboxes.h"

#include <initializer_list>
#include <string>

#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"

namespace lb::pathman {

namespace {

constexpr int kFileNameWidth = 12;

// The lines go on consecutive screen rows from first_row, each centred at its stored length.
void ShowBox(std::string_view title, std::initializer_list<std::string_view> lines, int first_row,
             int prompt_row) {
  kit::CursorHide();
  common::Hooks.OpenMainWindow(title);
  int row = first_row;
  for (std::string_view line : lines) {
    kit::PutTextCentered(row++, line, kit::ActiveTextAttribute, kit::Coords::Screen);
  }
  common::PressAnyKey(prompt_row);
  kit::DestroyTextWindow(common::MessageWindow);
}

int MiddleRow() {
  return kit::ScreenRows / 2;
}

}  // namespace

void ShowMemoryErrorBox(std::string_view title) {
  const int m = MiddleRow();
  ShowBox(title,
          {" Insufficient Memory available or Memory Allocation ",
           "                     ERROR                          ",
           "               Selection Aborted!                   "},
          m, m + 3);
}

void ShowExecFailureBox(std::string_view title) {
  const int m = MiddleRow();
  ShowBox(title,
          {"             General Execution failure              ",
           "                      ERROR                         ",
           "                Selection Aborted!                  "},
          m, m + 3);
}

void ShowPathFullBox(std::string_view title) {
  const int m = MiddleRow();
  ShowBox(title,
          {"Insufficient  Operating System  Path  Variable Space free",
           "Remove an existing portion of the Path to allow addition."},
          m + 1, m + 3);
}

void ShowFileNotFoundWarning(std::string_view title, std::string_view file_name) {
  const std::string n = kit::BlankPadLeft(kit::FileNamePart(file_name), kFileNameWidth);
  const std::string locate = "locate file " + n + "  on your  System Search";
  const std::string failure = "failure  the file " + n + "  may need  manual";
  const int b = MiddleRow() - 5;
  ShowBox(title,
          {"WARNING...                                      ",
           "A  Read  and/or  Modify  operation was unable to", locate,
           "Path. This operation was not vital to successful",
           "completion of this job,  but as a result of this", failure,
           "modification by you.  Please consult the program",
           "documentation regarding usage of this file,  and",
           "the steps you may need to take.                 ",
           "If this was a User supplied filename,  the error",
           "most likely occurred due to file non existance. "},
          b + 1, b + 13);
}

}  // namespace lb::pathman
