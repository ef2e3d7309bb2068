// The prompt mode's failure report in the test process: a restore chosen from the menu after
// another program deleted FOLDBACK.DAT shows the state's name and the line of the missing
// data, waits for a key, and leaves the title window as it was.
#include <gtest/gtest.h>

#include <string>

#include "dirstack/cmdline.h"
#include "dirstack/stackfile.h"
#include "dirstack/stackops.h"
#include "kit/strings.h"
#include "platform/keyboard.h"
#include "tests/dirstack/dirstack_fixture.h"

namespace lb::dirstack::testing {
namespace {

using PromptFailure = DirstackTest;

TEST_F(PromptFailure, RestoreAfterTheFileWasDeleted) {
  StartFoldback();
  // The stack as the run read it at start: one level; the file gone since.
  DirStack.Count = 1;
  SetLevelStored(1, common::ScrambleText("C:\\LB"));
  WorkLevel = 1;
  PromptMode = true;
  OpenTitleWindow();
  const std::vector<std::string> title = ScreenLines();

  ReturnState = state::Restore;
  Keys("Space");
  RestoreLastDir();
  EXPECT_EQ(KeysLeft(), 0u) << "the report waited for the key";
  EXPECT_FALSE(prompt_state.ResultWindow);
  EXPECT_EQ(ScreenLines(), title) << "the result window took nothing with it";
  EXPECT_EQ(WorkLevel, 1) << "nothing was taken off";
}

// The report as the user reads it while it waits (the key script runs out there).
TEST_F(PromptFailure, ReportLinesInTheResultWindow) {
  StartFoldback();
  PromptMode = true;
  OpenTitleWindow();
  ReturnState = state::Restore;
  EXPECT_THROW(RestoreLastDir(), platform::keyboard::ScriptExhausted);
  ASSERT_TRUE(prompt_state.ResultWindow);
  // One line: rows 9 to 16, six rows inside.
  EXPECT_EQ(prompt_state.ResultWindow->spec.corners, (kit::Rect{1, 9, 80, 16}));
  const std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[8].front(), '\xC9') << lines[8];
  EXPECT_NE(lines[8].find(" FOLDBACK " + HeaderRule + " Hit Any Key to Exit " + HeaderRule +
                          " FOLDBACK "),
            std::string::npos)
      << lines[8];
  const std::vector<std::string> inside = {
      "",
      "",
      "  Lanternbrook FoldBack (TM) Directory Return",
      " FOLDBACK Prompt Mode  Restore <DIR>  Function.",
      " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error.",
      ""};
  for (std::size_t i = 0; i < inside.size(); ++i)
    EXPECT_EQ(lines[9 + i], "\xBA" + kit::BlankPadRight(inside[i], 78) + "\xBA") << i;
}

}  // namespace
}  // namespace lb::dirstack::testing
