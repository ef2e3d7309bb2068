/*
 * Runs the text file routines against real files in a machine's drive folders, comparing host
 * bytes after writing and returned lines after reading. Failures travel through one shared pending
 * I/O result: while it is set, later operations do nothing, and TakeIoResult both returns and
 * clears it. That is why the tests take the result after each expected failure before going on.
 * With IoChecking on, a failure becomes a run-time error instead.
 */
#include "runtime/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/io.h"
#include "runtime/system.h"
#include "tests/platform/dos_fixture.h"

namespace lb::runtime {
namespace {

// Text files on a machine's drives (C: fixed, A: an empty floppy drive).
class TextFileTest : public platform::testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    ResetCells();
  }
  void TearDown() override {
    ResetCells();
    DosTest::TearDown();
  }
  // Checking is switched off so that failures stay pending, and a leftover result is taken so that
  // it cannot turn the next test's operations into no-ops.
  static void ResetCells() {
    IoChecking = false;
    (void)TakeIoResult();
    RunErrorHook = nullptr;
    ProgramExitCode = 0;
    RunErrorAddress = {};
  }
  std::filesystem::path HostPath(const std::string& name) const { return Root('C') / name; }
  void PutHost(const std::string& name, const std::string& bytes) { Put('C', name, bytes); }
  std::string HostBytes(const std::string& name) const { return HostText(HostPath(name)); }
  static std::vector<std::string> ReadAll(const std::string& name, std::size_t max_len = 255);
};

// The limit of 100 lines keeps a reader that misses the end of the file from looping for ever. The
// I/O result is left for the caller to take.
std::vector<std::string> TextFileTest::ReadAll(const std::string& name, std::size_t max_len) {
  TextFile f;
  Assign(f, name);
  Reset(f);
  std::vector<std::string> lines;
  while (!Eof(f) && lines.size() < 100) lines.push_back(ReadLn(f, max_len));
  Close(f);
  return lines;
}

TEST_F(TextFileTest, WrittenLinesEndWithCrLf) {
  TextFile f;
  Assign(f, "C:\\OUT.TXT");
  Rewrite(f);
  WriteLn(f, "first");
  Write(f, "se");
  WriteLn(f, "cond");
  WriteLn(f);
  Close(f);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(HostBytes("OUT.TXT"), "first\r\nsecond\r\n\r\n");
}

TEST_F(TextFileTest, LinesReadBack) {
  // Exactly as long as the limit: the line end behind it must still be consumed, or an extra empty
  // line would appear before Z.
  const std::string long255(255, 'L');
  const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
  struct Case {
    std::string bytes;
    std::size_t max_len;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 255, {}},
      {"A\r\nB\r\n", 255, {"A", "B"}},
      {"A\nB", 255, {"A", "B"}},  // LF alone, no line end at the end
      {"A\r\n\r\nB\r\n", 255, {"A", "", "B"}},
      {"A\rB\r\n", 255, {"A", "B"}},  // a lone CR ends a line too
      {"A\r\n\x1A"
       "after",
       255,
       {"A"}},  // Ctrl-Z ends the text
      {"A\x1A\r\nB", 255, {"A"}},
      {long255 + "\r\nZ\r\n", 255, {long255, "Z"}},
      {long300 + "\r\nZ\r\n", 255, {long300.substr(0, 255), "Z"}},  // the rest is skipped
      {"ABCDEFGHIJ\r\nK\r\n", 8, {"ABCDEFGH", "K"}},
  };
  for (const auto& c : cases) {
    PutHost("IN.TXT", c.bytes);
    EXPECT_EQ(ReadAll("C:\\IN.TXT", c.max_len), c.lines) << c.bytes;
    EXPECT_EQ(TakeIoResult(), 0) << c.bytes;
  }
}

TEST_F(TextFileTest, AWholeLineIsReadWhateverItsLength) {
  const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
  // The literal is split after \x1A because a hex escape would take the "af" of "after" as further
  // digits.
  PutHost("IN.TXT", long300 +
                        "\r\nZ\nlast\x1A"
                        "after");
  TextFile f;
  Assign(f, "IN.TXT");
  Reset(f);
  // Unlike ReadLn, which stops at 255 characters by default, this returns the line's 300
  // characters.
  EXPECT_EQ(ReadWholeLn(f), long300);
  EXPECT_EQ(ReadWholeLn(f), "Z");
  EXPECT_EQ(ReadWholeLn(f), "last");
  EXPECT_TRUE(Eof(f));
  Close(f);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(TextFileTest, ReadingPastTheEndGivesEmptyLinesWithoutError) {
  PutHost("IN.TXT", "only\r\n");
  TextFile f;
  Assign(f, "IN.TXT");
  Reset(f);
  EXPECT_EQ(ReadLn(f), "only");
  // The end is reported as soon as the last line has been consumed, not after a failed read.
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(ReadLn(f), "");
  EXPECT_EQ(ReadLn(f), "");
  EXPECT_EQ(TakeIoResult(), 0);
  Close(f);
}

// Ctrl-Z ends the text for a reader, so a line added behind an old one would not be seen. Append
// therefore starts writing in its place.
TEST_F(TextFileTest, AppendDropsAFinalCtrlZ) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"A\r\n\x1A", "A\r\nB\r\n"},
      {"A\r\n", "A\r\nB\r\n"},
      {"", "B\r\n"},
  };
  for (const auto& c : cases) {
    PutHost("LOG.TXT", c.before);
    TextFile f;
    Assign(f, "C:\\LOG.TXT");
    Append(f);
    WriteLn(f, "B");
    Close(f);
    EXPECT_EQ(TakeIoResult(), 0);
    EXPECT_EQ(HostBytes("LOG.TXT"), c.after) << c.before;
  }
}

TEST_F(TextFileTest, BigOutputIsWrittenWhole) {
  TextFile f;
  Assign(f, "BIG.TXT");
  Rewrite(f);
  std::string expected;
  // The lines come to 4890 bytes with their CR LF. Comparing them whole would show text lost or
  // doubled where one buffer is written out and the next begins.
  for (int i = 0; i < 500; ++i) {
    std::string line = "line " + std::to_string(i);
    WriteLn(f, line);
    expected += line + "\r\n";
  }
  Close(f);
  EXPECT_EQ(HostBytes("BIG.TXT"), expected);
  std::vector<std::string> lines = ReadAll("BIG.TXT");
  ASSERT_EQ(lines.size(), 100u);  // ReadAll stops at 100
  EXPECT_EQ(lines[99], "line 99");
}

TEST_F(TextFileTest, FailuresStayPendingAndLaterOperationsDoNothing) {
  TextFile missing, out;
  Assign(missing, "C:\\NONE.TXT");
  Reset(missing);
  EXPECT_TRUE(IoPending());
  Assign(out, "C:\\NEW.TXT");
  Rewrite(out);  // does nothing: the result of Reset is pending
  WriteLn(out, "x");
  EXPECT_FALSE(std::filesystem::exists(HostPath("NEW.TXT")));
  // Skipped too, as the first result is still pending. The 2 taken next comes from the first
  // Reset, and taking it lets the Rewrite below work.
  Reset(missing);
  EXPECT_EQ(TakeIoResult(), 2);
  Rewrite(out);
  Close(out);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_TRUE(std::filesystem::exists(HostPath("NEW.TXT")));
}

TEST_F(TextFileTest, WrongModeCodes) {
  PutHost("IN.TXT", "x\r\n");
  TextFile f;
  Assign(f, "IN.TXT");
  // Assign gives the file a name but does not open it.
  WriteLn(f, "closed");
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpen);
  Close(f);
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpen);
  Reset(f);
  WriteLn(f, "input");
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpenForOutput);
  Close(f);
  Rewrite(f);
  (void)ReadLn(f);
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpenForInput);
  // Eof answers true when it fails, so a loop reading until the end stops. It also sets the result
  // again, which has to be taken before Close can act.
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpenForInput);
  Close(f);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(TextFileTest, CheckedFailureIsARunTimeErrorAtTheCaller) {
  IoChecking = true;
  TextFile f;
  Assign(f, "C:\\NONE.TXT");
  // Taken once and passed on, so that the error raised and the expected address come from the same
  // place.
  std::source_location here = std::source_location::current();
  EXPECT_THROW(Reset(f, here), HaltSignal);
  EXPECT_EQ(ProgramExitCode, 2);
  EXPECT_EQ(RunErrorAddress, ErrorAddressAt(here));
  // The run-time error has used up the I/O result; nothing is left pending.
  EXPECT_FALSE(IoPending());
  // With the program's hook the program goes on after the failed operation.
  RunErrorHook = [] { return true; };
  Reset(f);
  EXPECT_EQ(f.mode, TextFile::Mode::Closed);
  RunErrorHook = nullptr;
}

TEST_F(TextFileTest, EraseAndRename) {
  PutHost("A.TXT", "a\r\n");
  TextFile f;
  Assign(f, "C:\\A.TXT");
  // Rename also updates the name held in f, so the Erase below removes B.TXT.
  Rename(f, "C:\\B.TXT");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(f.name, "C:\\B.TXT");
  EXPECT_EQ(ReadAll("C:\\B.TXT"), std::vector<std::string>{"a"});
  Erase(f);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_FALSE(std::filesystem::exists(HostPath("B.TXT")));
  Erase(f);
  EXPECT_EQ(TakeIoResult(), 2);
}

TEST_F(TextFileTest, DiskFailuresGiveTheirCodes) {
  TextFile f;
  Assign(f, "A:\\X.TXT");
  Reset(f);
  EXPECT_EQ(TakeIoResult(), 152);  // no diskette: not ready
  Insert('A', platform::DisketteState::WriteProtected);
  Rewrite(f);
  EXPECT_EQ(TakeIoResult(), 150);  // write protect
}

TEST_F(TextFileTest, FullDiskIsError101AtTheLatestAtClose) {
  // Creating the file still succeeds with no free space. The text waits in the buffer, so the
  // error appears when Close writes it out, and the file ends up closed all the same.
  Drive('C').free_bytes = 0;
  TextFile f;
  Assign(f, "C:\\FULL.TXT");
  Rewrite(f);
  WriteLn(f, "does not fit");
  EXPECT_FALSE(IoPending());  // still in the buffer
  Close(f);
  EXPECT_EQ(TakeIoResult(), rte::kDiskWriteError);
  EXPECT_EQ(f.mode, TextFile::Mode::Closed);
}

}  // namespace
}  // namespace lb::runtime
