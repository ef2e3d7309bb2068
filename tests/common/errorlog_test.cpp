/*
 * Checks the error log file, the separator line on the screen, and the hook that turns a run-time
 * error into a log entry. LogError combines its own code and message with the exit code and
 * address left in the run-time, appends an entry and clears both. StartErrorLog installs the hook,
 * which reports on the screen, logs, waits for a key and lets the program go on. The tests read
 * the file back through the host directory that stands for drive C.
 */
#include "common/errorlog.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/runerror.h"
#include "platform/dos_files.h"
#include "runtime/args.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class ErrorLog : public FrameTest {
 protected:
  std::filesystem::path HostC() const { return HostPath("C:\\"); }
  bool LogExists() const { return std::filesystem::exists(HostC() / "LBERRORS.LOG"); }
  // Splits the file strictly at CR LF. A file that ends with CR LF yields no extra empty line, so
  // a full entry counts as exactly four.
  std::vector<std::string> LogLines() const {
    // Binary mode keeps the CR characters on hosts that would otherwise translate line ends.
    std::ifstream in(HostC() / "LBERRORS.LOG", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      // A last line without its CR LF is still returned, so a cut-off entry shows up in the
      // counts.
      if (end == std::string::npos) {
        lines.push_back(text.substr(at));
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  void SetUp() override {
    FrameTest::SetUp();
    ErrorLogDir = std::string_view("C:\\");
  }
};

TEST_F(ErrorLog, NothingToLogTouchesNoFile) {
  LogError(0, "");
  // A blank message counts as empty, provided no exit code is pending either; with code 7 pending
  // the same message is logged in the table below.
  LogError(0, "   ");
  EXPECT_FALSE(LogExists());
}

TEST_F(ErrorLog, EntryLines) {
  struct Case {
    std::uint16_t code;
    std::string msg;
    std::uint16_t pending;
    std::string line2, line3;
  };
  // The second line shows the pending exit code in hexadecimal, so 200 appears as 00C8. The third
  // starts with the caller's code in decimal, left out when it is 0, followed by the message or,
  // if that is empty, the code's own text. Code 28 refers to the line above when an exit code is
  // pending, while 27 keeps its general text.
  const Case cases[] = {
      {5, "", 0, "ERROR: 0000 0000:0000", "5 File(s) Lost/Missing"},
      {10, "LEAFVIEW.EXE File missing for execution", 0, "ERROR: 0000 0000:0000",
       "10 LEAFVIEW.EXE File missing for execution"},
      {0, "just text", 0, "ERROR: 0000 0000:0000", "just text"},
      {0, "   ", 7, "ERROR: 0007 0000:0000", "   "},
      {28, "", 0, "ERROR: 0000 0000:0000", "28 UnExplained I/O Error"},
      {28, "", 200, "ERROR: 00C8 0000:0000", "28 see Exit Error above"},
      {27, "", 200, "ERROR: 00C8 0000:0000", "27 UnExplained I/O Error"},
      {65535, "", 0, "ERROR: 0000 0000:0000", "65535 UnExplained I/O Error"},
      {21, "", 0, "ERROR: 0000 0000:0000", "21 Compare Error"},
      {22, "", 0, "ERROR: 0000 0000:0000", "22 Compare Okay"},
  };
  // Ends before the seconds, so the comparison by prefix does not depend on them.
  std::string line1 = runtime::CommandLineArgument(0) + " 12/31/2026 08:00:";
  std::size_t n = 0;
  for (const Case& c : cases) {
    runtime::ProgramExitCode = c.pending;
    LogError(c.code, c.msg);
    // Each entry uses up the pending code; otherwise the next case would log it again.
    EXPECT_EQ(runtime::ProgramExitCode, 0);
    std::vector<std::string> lines = LogLines();
    // Entries are appended, so the file grows by four lines per case. n is raised inside this
    // check, after which the newest entry starts at index 4 * n - 4.
    ASSERT_EQ(lines.size(), 4 * ++n) << c.code;
    EXPECT_TRUE(lines[4 * n - 4].starts_with(line1)) << lines[4 * n - 4];
    EXPECT_EQ(lines[4 * n - 3], c.line2);
    EXPECT_EQ(lines[4 * n - 2], c.line3);
    EXPECT_EQ(lines[4 * n - 1], std::string(47, '*'));
  }
}

TEST_F(ErrorLog, RunTimeLineIsShownUnlessHidden) {
  ClearScreen();
  runtime::ProgramExitCode = 200;
  runtime::RunErrorAddress = {0x1234, 0x0056};
  LogError(0, "");
  EXPECT_EQ(ScreenLines()[0], "ERROR: 00C8 1234:0056");
  EXPECT_TRUE(runtime::RunErrorAddress.IsNil());
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "ERROR: 00C8 1234:0056");
  EXPECT_EQ(lines[2], "");

  // Hides the line on the screen alone; the file still grows from four to eight lines.
  HideRuntimeLine = true;
  runtime::ProgramExitCode = 200;
  runtime::RunErrorAddress = {0x1234, 0x0056};
  LogError(0, "");
  EXPECT_EQ(ScreenLines()[1], "");
  EXPECT_EQ(LogLines().size(), 8u);

  // A code without an address is logged but not shown.
  HideRuntimeLine = false;
  runtime::ProgramExitCode = 5;
  LogError(0, "");
  EXPECT_EQ(ScreenLines()[1], "");
}

TEST_F(ErrorLog, LogLivesInTheLogDirectory) {
  // Created beforehand, since LogError does not make the directory, as the next test shows.
  std::filesystem::create_directories(HostC() / "LB");
  ErrorLogDir = std::string_view("C:\\LB\\");
  LogError(3, "");
  EXPECT_TRUE(std::filesystem::exists(HostC() / "LB" / "LBERRORS.LOG"));
  EXPECT_FALSE(LogExists());
}

TEST_F(ErrorLog, FailedWriteStaysPendingAndEndsNothing) {
  ErrorLogDir = std::string_view("C:\\NOWHERE\\");
  LogError(3, "");
  // The failure is neither shown nor fatal; it waits in the I/O result for whoever asks next.
  EXPECT_TRUE(runtime::IoPending());
  EXPECT_NE(runtime::TakeIoResult(), 0);
}

TEST_F(ErrorLog, SeparatorIsDrawnOnce) {
  ClearScreen();
  kit::ConsoleWriteLn("text");
  DrawSeparatorLine();
  // The second call finds a rule directly above the cursor and draws nothing, so the cursor stays
  // on row 2.
  DrawSeparatorLine();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "text");
  EXPECT_EQ(lines[1], std::string(80, '\xC4'));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(platform::video::CursorRow(), 2);
  EXPECT_EQ(platform::video::CursorCol(), 0);
}

TEST_F(ErrorLog, SeparatorOnTheFirstRow) {
  ClearScreen();
  // No row lies above the cursor here, so the look at the previous row must not keep the rule from
  // being drawn.
  DrawSeparatorLine();
  EXPECT_EQ(ScreenLines()[0], std::string(80, '\xC4'));
}

TEST_F(ErrorLog, DivisionByZeroIsReportedLoggedAndGoesOn) {
  ClearScreen();
  // Installs the hook. Without it the division by zero would not come back with a result.
  ErrorLogStart();
  Keys("Enter");
  long r = runtime::CheckedDiv(7, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(runtime::ProgramExitCode, 0);
  EXPECT_TRUE(runtime::RunErrorAddress.IsNil());
  std::vector<std::string> lines = ScreenLines();
  // Just the code is compared, because the address depends on where the division takes place.
  ASSERT_TRUE(lines[0].starts_with("ERROR: 00C8 ")) << lines[0];
  EXPECT_EQ(lines[1], "Strike Key Or Button to continue...");
  EXPECT_EQ(KeysLeft(), 0u);
  std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 4u);
  // The same run-time line goes to the screen and into the file.
  EXPECT_EQ(log[1], lines[0]);
  EXPECT_EQ(log[2], "");
  // The handler is global and would stay installed for the tests that follow.
  kit::SetRunErrorHandler(false, nullptr);
}

TEST_F(ErrorLog, HookReportsAPendingIoErrorFirst) {
  ClearScreen();
  ErrorLogStart();
  // Keeps the run-time line off the screen, so the pending I/O error is the first line there.
  HideRuntimeLine = true;
  runtime::SetIoResult(2);
  Keys("Enter");
  (void)runtime::CheckedDiv(7, 0);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "ERROR: 2 File Not Open For Input");
  EXPECT_EQ(lines[1], "Strike Key Or Button to continue...");
  // The I/O error is shown but gets no entry of its own: four lines are one entry, that of the
  // division.
  EXPECT_EQ(LogLines().size(), 4u);
  kit::SetRunErrorHandler(false, nullptr);
}

// The start in the frame's form and in a program's own: the start-up attribute taken or left,
// a pending exit code cleared or kept, then the hook's four-line entry or its short one.
TEST_F(ErrorLog, TheStartAndTheHookInTheFrameFormAndInAProgramsOwn) {
  const struct {
    const char* name;
    ErrorLogForm form;
    kit::Attr attribute;
    std::uint16_t pending_after;
    std::size_t log_lines;
  } cases[] = {
      {"frame", {}, 0x1E, 0, 4},
      {"own",
       {.TakesStartupAttribute = true, .KeepsPendingError = true, .ShortEntry = true},
       0x0B,
       5,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFrame();
    ErrorLogDir = std::string_view("C:\\");
    // Removed in each round, so the line counts below start from an empty log.
    std::filesystem::remove(HostC() / "LBERRORS.LOG");
    ClearScreen();
    kit::ActiveTextAttribute = 0x1E;
    runtime::ProgramExitCode = 5;
    runtime::RunErrorAddress = {0x1000, 0x20};
    StartErrorLog(c.form);
    EXPECT_EQ(kit::Attr(kit::ActiveTextAttribute), c.attribute);
    EXPECT_EQ(runtime::ProgramExitCode, c.pending_after);
    // The second form has kept code 5. It is cleared so that the hook meets the division's error
    // alone.
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
    Keys("Enter");
    (void)runtime::CheckedDiv(7, 0);
    EXPECT_EQ(runtime::ProgramExitCode, 0);
    const std::vector<std::string> lines = ScreenLines();
    ASSERT_TRUE(lines[0].starts_with("ERROR: 00C8 ")) << lines[0];
    EXPECT_EQ(lines[1], "Strike Key Or Button to continue...");
    const std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), c.log_lines);
    // The short entry has two lines and sets a blank before the run-time line.
    EXPECT_EQ(log[1], c.form.ShortEntry ? " " + lines[0] : lines[0]);
    kit::SetRunErrorHandler(false, nullptr);
  }
}

}  // namespace
}  // namespace lb::common::testing
