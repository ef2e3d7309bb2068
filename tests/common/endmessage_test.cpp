/*
 * Checks how a program ends with a closing line, how errors still pending are reported, and which
 * text belongs to which code. TerminateWithMessage does not return, so it runs inside Halted,
 * which yields the exit code. Its options are set beforehand, serve one call and then fall back to
 * their start values. ReportPendingErrors builds on the same closing line: it collects the
 * run-time's I/O and DOS codes and either ends the program or, after SetNoHaltOnce, writes a line
 * and returns.
 */
#include "common/endmessage.h"

#include "common/errortexts.h"
#include "common/pendingerrors.h"
#include "common/propercase.h"
#include "platform/clock.h"
#include "runtime/dos_unit.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class EndMessage : public FrameTest {};

// One call and its visible result. The status is the low byte of the exit code, not the code
// itself.
struct TerminateCase {
  const char* what;
  std::string msg;
  int code;
  bool quoted;
  std::uint8_t trim_mode;
  std::string line;  // the closing line
  int status;
  int bells;
};

TEST_F(EndMessage, TerminateWithMessageExamples) {
  // Code 0 with an empty message is the normal end, without bells. Otherwise the line is the code
  // as an unsigned 16-bit number and the message in proper case, filled up to three closing dots
  // unless it ends in an exclamation mark or trim mode 1 is set. A leading word Error is dropped
  // but its blank stays, hence two blanks in "ERROR: 3  Reading...". Followed by a colon, or
  // further inside the text, the word remains.
  const TerminateCase cases[] = {
      {"empty, code 0", "", 0, false, 0, "Normal End Of Execution", 0, 0},
      {"blanks, code 5", "   ", 5, false, 0, "UNDETERMINED ERROR: 5", 5, 3},
      {"quoted words keep their case",
       "... \"DOS\" Environment Variable. Check \"TRAILMAP\" or \"LBCFG\" Value", 1, true, 0,
       "ERROR: 1 ... DOS Environment Variable. Check TRAILMAP Or LBCFG Value...", 1, 3},
      {"plain words", "... Environment Variable Error and/or EXE File Not On Path", 2, false, 0,
       "ERROR: 2 ... Environment Variable Error And/Or Exe File Not On Path...", 2, 3},
      {"one dot gains two", "... Invalid Option/Selection Error, or problem with same.", 4, false,
       0, "ERROR: 4 ... Invalid Option/Selection Error, Or Problem With Same...", 4, 3},
      {"exclamation takes no dots", "... User Aborted!", 16, false, 0,
       "ERROR: 16 ... User Aborted!", 16, 3},
      {"trim mode 1 adds no dots", "  ... Hardware Error  ", 20, false, 1,
       "ERROR: 20 ... Hardware Error", 20, 3},
      {"trim mode 2 keeps the lead", "  trailing  ", 7, false, 2, "ERROR: 7   Trailing...", 7, 3},
      {"a lone quote is no quoted word",
       "... Insufficient \"(or Allocation of)\" Stack Space Error", 97, true, 0,
       "ERROR: 97 ... Insufficient \"(Or Allocation Of)\" Stack Space Error...", 97, 3},
      {"leading word error goes, its blank stays", "Error reading", 3, false, 0,
       "ERROR: 3  Reading...", 3, 3},
      {"error at position 5 stays", "... Error Setting \"DOS\" Environment", 40, true, 0,
       "ERROR: 40 ... Error Setting DOS Environment...", 40, 3},
      {"error in any case", "eRRoR: x", 9, false, 0, "ERROR: 9 Error: X...", 9, 3},
      {"code -1 is 65535", "Failed", -1, false, 0, "ERROR: 65535 Failed...", 255, 3},
      {"three dots stay", "done...", 1, false, 0, "ERROR: 1 Done...", 1, 3},
  };
  for (const TerminateCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearScreen();
    // Cases share the global state, so it is reset before the two options of the next case are
    // set.
    ResetFrame();
    SetQuotedProperCase(c.quoted);
    SetExitTrimMode(c.trim_mode);
    // The bell count runs on through the test, so each round takes the difference from its own
    // start.
    int bells = platform::video::BellCount();
    int status = Halted([&] { TerminateWithMessage(c.msg, c.code); });
    // A DOS exit status has one byte: code -1 prints as 65535 and arrives as 255.
    EXPECT_EQ(status & 0xFF, c.status);
    EXPECT_EQ(platform::video::BellCount() - bells, c.bells);
    std::vector<std::string> lines = ScreenLines();
    EXPECT_EQ(lines[0], c.line);
    EXPECT_EQ(lines[1], "");  // the extra empty line
    // The cursor row counts from 0 here: the closing line is on row 0, the empty one on row 1.
    EXPECT_EQ(platform::video::CursorRow(), 2);
    // Settings are back to their start values for the exit procedures.
    EXPECT_TRUE(end_message_state.ClearScreenOnExit);
    EXPECT_EQ(end_message_state.ExitTrimMode, 0);
    EXPECT_TRUE(end_message_state.ExtraLineOnExit);
    EXPECT_TRUE(BeepOnError);
  }
}

TEST_F(EndMessage, OneCallSettings) {
  ClearScreen();
  kit::ConsoleWriteLn("before");
  // With the three settings off, the message stands below the earlier text, no bell rings and no
  // empty line follows.
  SetExtraLineOnExit(false);
  SetClearScreenOnExit(false);
  BeepOnError = false;
  int bells = platform::video::BellCount();
  EXPECT_EQ(Halted([] { TerminateWithMessage("gone", 6); }), 6);
  EXPECT_EQ(platform::video::BellCount(), bells);
  EXPECT_EQ(ScreenLines()[0], "before");
  EXPECT_EQ(ScreenLines()[1], "ERROR: 6 Gone...");
  EXPECT_EQ(platform::video::CursorRow(), 2);

  // Cleared window: the line stands at its top.
  kit::ConsoleWriteLn("old");
  // No setting is made before this second call. That the old text disappears shows that clearing
  // is on again by itself.
  EXPECT_EQ(Halted([] { TerminateWithMessage("", 0); }), 0);
  EXPECT_EQ(ScreenLines()[0], "Normal End Of Execution");
  EXPECT_EQ(ScreenLines()[2], "");

  SetExitTrimMode(3);  // not a mode: unchanged
  EXPECT_EQ(end_message_state.ExitTrimMode, 0);
}

// The dots stop at the 255-character limit of the text.
TEST_F(EndMessage, DotsStopAtTheTextLimit) {
  struct Case {
    std::size_t length;
    std::string tail;
  };
  // The message gets as many dots as fit: 252 characters leave room for three, 254 for one and 255
  // for none.
  for (const Case& c : {Case{252, "x..."}, Case{253, "x.."}, Case{254, "x."}, Case{255, "x"}}) {
    SCOPED_TRACE(c.length);
    ClearScreen();
    ResetFrame();
    std::string msg(c.length, 'x');
    EXPECT_EQ(Halted([&] { TerminateWithMessage(msg, 4); }), 4);
    std::string written;
    // The prefix of 9 characters and the 255 of the text make 264, which wrap over four rows of
    // 80.
    for (int row = 1; row <= 4; ++row) written += Row(row);
    written.erase(written.find_last_not_of(' ') + 1);
    // The tail begins with the last letter, so the middle is length - 2: for 252 that is 1 + 250 +
    // 4 = 255 characters.
    EXPECT_EQ(written, "ERROR: 4 X" + std::string(c.length - 2, 'x') + c.tail);
  }
}

TEST_F(EndMessage, SoundAlarmRingsThreeTimesWithPauses) {
  int bells = platform::video::BellCount();
  unsigned long paused = platform::clock::TotalPausedMs();
  SoundAlarm();
  EXPECT_EQ(platform::video::BellCount() - bells, 3);
  EXPECT_EQ(platform::clock::TotalPausedMs() - paused, 125u);
}

TEST_F(EndMessage, TwoPendingCodesEndTheRun) {
  ClearScreen();
  runtime::SetIoResult(2);
  runtime::LastDosError = 5;
  // One I/O and one DOS code together become 65535. The value is compared whole here, without
  // masking to a byte.
  EXPECT_EQ(Halted([] { ReportPendingErrors(); }), 65535);
  EXPECT_EQ(ScreenLines()[0], "ERROR: 65535 Multiple Errors During Program Operation...");
  EXPECT_EQ(runtime::LastDosError, 0);
}

TEST_F(EndMessage, NoHaltOnceReportsOneCodeAndGoesOn) {
  ClearScreen();
  runtime::SetIoResult(2);
  // Used up by the report that follows, so it has to be set again before each further one.
  SetNoHaltOnce(true);
  ReportPendingErrors();
  EXPECT_FALSE(NoHaltOnce);
  EXPECT_EQ(ScreenLines()[0], "ERROR: 2 File Not Open For Input");
  // The run-time's own result is taken, while the code stays readable in the module's state.
  EXPECT_EQ(pending_errors_state.PendingIoError, 2);
  EXPECT_FALSE(runtime::IoPending());

  runtime::SetIoResult(100);  // keyed by the exact value: not in the table
  SetNoHaltOnce(true);
  ReportPendingErrors();
  // The table text has IO in quotes. They mark a word that keeps its capitals, and they are not
  // printed.
  EXPECT_EQ(ScreenLines()[1], "ERROR: 100 Unknown IO Error");

  runtime::LastDosError = 16;
  SetNoHaltOnce(true);
  ReportPendingErrors();
  EXPECT_EQ(ScreenLines()[2], "ERROR: 16 Cannot Remove Current <DIR>");

  // Nothing pending: nothing written, and the flag stays for the next report.
  SetNoHaltOnce(true);
  ReportPendingErrors();
  EXPECT_EQ(ScreenLines()[3], "");
  EXPECT_TRUE(NoHaltOnce);
}

TEST_F(EndMessage, QuotedOptionServesOnlyTheFirstLine) {
  ClearScreen();
  runtime::SetIoResult(2);
  runtime::LastDosError = 16;
  SetNoHaltOnce(true);
  // SetNoHaltOnce lets the summary line through, then both codes get their own line and the last
  // one ends the program with 16.
  EXPECT_EQ(Halted([] { ReportPendingErrors(); }), 16);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "ERROR: 65535 Multiple Errors During Program Operation");
  EXPECT_EQ(lines[1], "ERROR: 2 File Not Open For Input");
  // By this line the quoted option is used up: the quotes are printed and the word falls to proper
  // case, unlike the <DIR> of the test above.
  EXPECT_EQ(lines[2], "ERROR: 16 Cannot Remove Current <\"Dir\">...");
}

TEST_F(EndMessage, StartForgetsEarlierErrors) {
  runtime::SetIoResult(3);
  runtime::LastDosError = 2;
  // Both places must be emptied, the module's pending codes and the run-time's own, or the first
  // report would show an old error.
  ErrorStateStart();
  EXPECT_EQ(pending_errors_state.PendingIoError, 0);
  EXPECT_EQ(pending_errors_state.PendingDosError, 0);
  EXPECT_EQ(pending_errors_state.PendingWindowError, 0);
  EXPECT_FALSE(runtime::IoPending());
  EXPECT_EQ(runtime::LastDosError, 0);
}

TEST_F(EndMessage, TablesAreKeyedByTheExactCode) {
  EXPECT_EQ(IoErrorText(153), "Unexpected End-Of-File");
  // The tables do not share codes: 152 is unknown as an I/O error but has a text as a DOS error.
  // An unknown window code gets the same text as an unknown I/O code.
  EXPECT_EQ(IoErrorText(152), "Unknown \"IO\" Error");
  EXPECT_EQ(DosErrorText(152), "Drive not Ready");
  EXPECT_EQ(DosErrorText(19), "Unknown \"DOS\" Error");
  EXPECT_EQ(WindowErrorText(-6), "Crt Bad Window");
  EXPECT_EQ(WindowErrorText(1), "Unknown \"IO\" Error");
}

TEST_F(EndMessage, BlankLines) {
  ClearScreen();
  // Zero is a valid count and leaves the cursor where it is.
  WriteBlankLines(0);
  EXPECT_EQ(platform::video::CursorRow(), 0);
  WriteBlankLines(3);
  EXPECT_EQ(platform::video::CursorRow(), 3);
}

}  // namespace
}  // namespace lb::common::testing
