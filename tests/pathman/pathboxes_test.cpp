/*
 * Shows the path manager's message boxes on the test machine's text screen and reads the cells
 * back for text, place and colour. ExpectBoxShown does the looking for every test: the box finds
 * no scripted key, its wait throws, and the drawn box stays up until the helper closes it.
 * BoxCases holds the texts and rows for a 25-row screen; the later tests vary the screen height,
 * the title and the file name. Each test sets the accent colours before it shows a box, because
 * the expected attributes are taken from them.
 */
#include "pathman/pathboxes.h"

#include <functional>
#include <utility>

#include "common/color_schemes.h"
#include "common/frame_windows.h"
#include "common/scramble.h"
#include "tests/pathman/menu_fixture.h"

namespace lb::pathman {
namespace {

class PathBoxes : public testing::MenuTest {
 protected:
  // Where PutTextCentered puts a text of this length on an 80-column screen.
  static int CentredColumn(std::size_t len) { return 80 / 2 - int(len) / 2 + 1; }

  // Shows the box with no key to end it, so it stays on the screen; checks each line at its
  // centred place in the window colour, the prompt, and the title in the frame.
  void ExpectBoxShown(const std::function<void()>& show,
                      const std::vector<std::pair<int, std::string>>& lines, int prompt_row,
                      std::string_view title) {
    // No key may be queued on entry: a leftover one would end the box normally, and nothing would
    // be left to examine.
    EXPECT_THROW(show(), platform::keyboard::ScriptExhausted);
    for (const auto& [row, text] : lines) {
      const int col = CentredColumn(text.size());
      EXPECT_EQ(Text(row, col, int(text.size())), text) << "row " << row;
      EXPECT_EQ(CellAt(row, col).attr, 0x1E) << "row " << row;
    }
    // The prompt has its own fixed column: CentredColumn(16) would give 33, one further right.
    EXPECT_EQ(Text(prompt_row, 32, 16), " Strike any key ");
    EXPECT_NE(Row(1).find(title), std::string::npos) << Row(1);
    EXPECT_EQ(CellAt(1, 1).attr, 0x1C);  // frame colour
    // The exception skipped the box's own closing. Without this call the next box of the same test
    // would open over this one.
    common::CloseAllWindowsBody();
  }
};

struct BoxCase {
  const char* name;
  // Takes only the title, so a box that needs more arguments is wrapped in a lambda.
  std::function<void(std::string_view)> show;
  std::vector<std::pair<int, std::string>> lines;  // screen row on 25 rows, text
  int prompt_row;
};

std::vector<BoxCase> BoxCases() {
  return {
      {"memory error",
       &ShowMemoryErrorBox,
       {{12, " Insufficient Memory available or Memory Allocation "},
        {13, "                     ERROR                          "},
        {14, "               Selection Aborted!                   "}},
       15},
      {"execution failure",
       &ShowExecFailureBox,
       {{12, "             General Execution failure              "},
        {13, "                      ERROR                         "},
        {14, "                Selection Aborted!                  "}},
       15},
      {"path full",
       &ShowPathFullBox,
       {{13, "Insufficient  Operating System  Path  Variable Space free"},
        {14, "Remove an existing portion of the Path to allow addition."}},
       15},
      {"file not found",
       [](std::string_view title) { ShowFileNotFoundWarning(title, "C:\\AUTOEXEC.BAT"); },
       {{8, "WARNING...                                      "},
        {9, "A  Read  and/or  Modify  operation was unable to"},
        {10, "locate file AUTOEXEC.BAT  on your  System Search"},
        {11, "Path. This operation was not vital to successful"},
        {12, "completion of this job,  but as a result of this"},
        {13, "failure  the file AUTOEXEC.BAT  may need  manual"},
        {14, "modification by you.  Please consult the program"},
        {15, "documentation regarding usage of this file,  and"},
        {16, "the steps you may need to take.                 "},
        {17, "If this was a User supplied filename,  the error"},
        {18, "most likely occurred due to file non existance. "}},
       20},
  };
}

TEST_F(PathBoxes, LinesStandCentredOnTheirRowsAndTheScreenComesBack) {
  for (const BoxCase& c : BoxCases()) {
    SCOPED_TRACE(c.name);
    // Comes before the colours are set, since a new machine puts the modules back to their start
    // values.
    StartMachine();
    common::AccentColors = {0x1E, 0x1C, 0x1A};
    FillPattern();
    // Taken before the first showing, so the comparison below covers both ways of closing: by the
    // helper and by the key.
    const auto before = Screen();
    ExpectBoxShown([&] { c.show(" Box Title "); }, c.lines, c.prompt_row, " Box Title ");

    Keys("Enter");
    c.show(" Box Title ");
    EXPECT_EQ(Screen(), before);
    EXPECT_FALSE(common::MessageWindow);
    // A box that did not wait would leave the Enter in the script.
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

// Every row lies 13 below its place in BoxCases, as 50 / 2 - 25 / 2 = 25 - 12: the path-full text
// moves from 13 to 26, the warning's prompt from 20 to 33.
TEST_F(PathBoxes, RowsFollowTheScreenHeight) {
  // 50 rows: the middle row is 25.
  StartMachine([](platform::MachineConfig& c) { c.video.rows = 50; });
  common::AccentColors = {0x1E, 0x1C, 0x1A};
  ExpectBoxShown([] { ShowMemoryErrorBox("T"); },
                 {{25, " Insufficient Memory available or Memory Allocation "},
                  {27, "               Selection Aborted!                   "}},
                 28, "T");
  ExpectBoxShown([] { ShowPathFullBox("T"); },
                 {{26, "Insufficient  Operating System  Path  Variable Space free"}}, 28, "T");
  ExpectBoxShown([] { ShowFileNotFoundWarning("T", "X.BAT"); },
                 {{21, "WARNING...                                      "}}, 33, "T");
}

TEST_F(PathBoxes, EmptyTitleGivesTheProgramTitle) {
  // The program title is kept scrambled, but the frame must show it plain.
  common::ProgramTitle = common::ScrambleText(" TrailMap Test ");
  common::AccentColors = {0x1E, 0x1C, 0x1A};
  ExpectBoxShown([] { ShowExecFailureBox(""); }, {}, 15, " TrailMap Test ");
}

// GO.BAT has 6 characters and gets 6 blanks in front. VERYLONGNAME.BATCH has 18, so its line grows
// from 48 to 54 characters and starts at column 14 instead of 17.
TEST_F(PathBoxes, FileNameIsRightAlignedInTwelveOrKeptWhole) {
  common::AccentColors = {0x1E, 0x1C, 0x1A};
  // Only the file-name part counts, after the last ":" or "\".
  ExpectBoxShown([] { ShowFileNotFoundWarning("T", "D:\\BATCH\\GO.BAT"); },
                 {{10, "locate file       GO.BAT  on your  System Search"},
                  {13, "failure  the file       GO.BAT  may need  manual"}},
                 20, "T");
  ExpectBoxShown([] { ShowFileNotFoundWarning("T", "A:START.BAT"); },
                 {{10, "locate file    START.BAT  on your  System Search"}}, 20, "T");
  // A longer name is not cut; its line is centred at its own length.
  ExpectBoxShown([] { ShowFileNotFoundWarning("T", "C:\\VERYLONGNAME.BATCH"); },
                 {{10, "locate file VERYLONGNAME.BATCH  on your  System Search"},
                  {13, "failure  the file VERYLONGNAME.BATCH  may need  manual"}},
                 20, "T");
}

}  // namespace
}  // namespace lb::pathman
