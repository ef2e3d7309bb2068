/*
 * Feeds scripted keys to the keyboard module and checks at which moment each one shows. A script
 * comes from SetScript, SetScriptText or, through StartKeyboard, from the environment. A wait,
 * which is Idle or a ReadKey with nothing pressed yet, presses the next key; KeyAvailable and
 * PeekKey only look. Mouse clicks, diskette changes and screen snapshots happen at those same
 * waits. The script, the screen and the BIOS data are global, so a machine and a text mode must be
 * set up before a script is played.
 */
#include "platform/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::keyboard {
namespace {

using lb::testing::KeyPress;

class KeyboardTest : public ::testing::Test {
 protected:
  // Environment variables outlive a test, so a value left from the shell or an earlier test would
  // be picked up by StartKeyboard; they are cleared before and after.
  void SetUp() override {
    ::unsetenv("LB_KEYS");
    ::unsetenv("LB_KEYS_FILE");
    ::unsetenv("LB_SNAPSHOTS");
    video::SetTextMode(3, 80, 25);
    clock::StartClock();
  }
  void TearDown() override {
    ::unsetenv("LB_KEYS");
    ::unsetenv("LB_KEYS_FILE");
    ::unsetenv("LB_SNAPSHOTS");
  }
  // Built before SetUp runs, so the machine is there when the video mode is set. Its folder takes
  // the key files and snapshots.
  lb::testing::TempMachine m_;
};

// A diskette change happens when the program waits for the key after it, before that key
// comes; a change the machine can't make ends the run as a script that can't go on.
TEST_F(KeyboardTest, DisketteChangesShouldHappenWhenTheProgramWaitsForTheNextKey) {
  DriveConfig& a = machine().config.drives[0];
  a.label = "OLD";
  a.diskette = DisketteState::None;
  // Each change belongs to the wait for the key behind it: reading "x" leaves A: empty, and the
  // second read inserts WORK and then returns Enter. The closing Eject has no key behind it, so it
  // is made by the read that finds the script used up.
  SetScriptText("\"x\" Insert(A:,WORK) Enter Eject(A:) Insert(A:) Esc Eject(A:)");
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x2D78});
  EXPECT_EQ(a.diskette, DisketteState::None) << "not before the program waits again";
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D});
  EXPECT_EQ(a.diskette, DisketteState::Readable);
  EXPECT_EQ(a.label, "WORK");
  Idle();  // waiting presses Esc, after the diskette went out and in again
  EXPECT_EQ(a.diskette, DisketteState::Readable);
  EXPECT_EQ(a.label, "WORK") << "an Insert without a label keeps the diskette's";
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x011B});
  EXPECT_THROW(ReadKey(), ScriptExhausted);
  EXPECT_EQ(a.diskette, DisketteState::None) << "the last change is made before the end";

  SetScriptText("Insert(C:) Enter");
  try {
    ReadKey();
    ADD_FAILURE() << "C: took a diskette";
  } catch (const ScriptExhausted& e) {
    // The drive is checked when the script gets to the change, not when the text is set:
    // SetScriptText above takes C: without complaint.
    EXPECT_NE(std::string(e.what()).find("C: is not a floppy drive"), std::string::npos)
        << e.what();
  }
}

TEST_F(KeyboardTest, ScriptedKeyShouldArriveOnlyWhileTheProgramWaits) {
  SetScript({0x1E61, 0x3062, 0x1C0D});
  // A type-ahead flush at the start finds nothing to eat.
  EXPECT_FALSE(KeyAvailable());
  EXPECT_FALSE(KeyAvailable());
  Idle();
  EXPECT_TRUE(KeyAvailable());
  EXPECT_TRUE(KeyAvailable());  // does not consume
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1E61});
  EXPECT_FALSE(KeyAvailable());                      // the next waits for the next wait
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x3062});  // blocking presses it
  // Only Enter is left. A key counts as remaining until it is read, not until it is pressed, which
  // is why the Idle calls below leave the count at 1 and the read after them brings it to 0.
  EXPECT_EQ(ScriptRemaining(), 1u);
  Idle();
  Idle();  // idling again presses nothing more
  EXPECT_EQ(ScriptRemaining(), 1u);
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D});
  EXPECT_EQ(ScriptRemaining(), 0u);
}

TEST_F(KeyboardTest, ShouldEndTheRunWhenTheScriptIsUsedUp) {
  SetScript({0x011B});
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x011B});
  // A program that polls without waiting must not be ended, so an empty script gives false here,
  // while ReadKey and Idle throw.
  EXPECT_FALSE(KeyAvailable());  // asking is not waiting
  EXPECT_THROW(ReadKey(), ScriptExhausted);
  EXPECT_THROW(Idle(), ScriptExhausted);
  try {
    ReadKey();
  } catch (const ScriptExhausted& e) {
    EXPECT_STREQ(e.what(), "the key script is used up while the program waits for a key");
  }
}

TEST_F(KeyboardTest, WithoutAnyKeySourceAWaitShouldEndTheRun) {
  ASSERT_FALSE(display::Active());
  // SetUp removed the key variables, so this start finds no script.
  StartKeyboard();
  EXPECT_FALSE(KeyAvailable());
  try {
    ReadKey();
    ADD_FAILURE() << "a key came from nowhere";
  } catch (const ScriptExhausted& e) {
    EXPECT_TRUE(std::string_view(e.what()).starts_with("no key script and no terminal"))
        << e.what();
  }
}

TEST_F(KeyboardTest, ShouldTakeTheScriptFromTheEnvironment) {
  ::setenv("LB_KEYS", "F2 \"y\" Alt-X", 1);
  StartKeyboard();
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x3C00});
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1579});
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x2D00});
  EXPECT_THROW(ReadKey(), ScriptExhausted);

  ::unsetenv("LB_KEYS");
  // LB_KEYS had to be unset first, because it is taken ahead of the file. In the file a line end
  // separates items just as a space does, and 0x0100 is passed on as a raw key word.
  auto file = m_.folder / "keys.txt";
  std::ofstream(file) << "# the answer\nEsc\n0x0100\n";
  ::setenv("LB_KEYS_FILE", file.c_str(), 1);
  StartKeyboard();
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x011B});
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x0100});

  ::setenv("LB_KEYS_FILE", (m_.folder / "missing.txt").c_str(), 1);
  EXPECT_THROW(StartKeyboard(), std::runtime_error);
  ::setenv("LB_KEYS", "Enter Bogus", 1);
  // LB_KEYS_FILE still names the missing file, yet the error is invalid_argument and not
  // runtime_error: LB_KEYS is looked at first. The bad name is reported at the start, before any
  // key is read.
  EXPECT_THROW(StartKeyboard(), std::invalid_argument);
}

TEST_F(KeyboardTest, KeysHandedOverByAParentGoBackUnreadAtTheEnd) {
  // What a parent run's exec leaves for its child: the script text in a descriptor.
  int fd = ::memfd_create("keys", 0);
  ASSERT_GE(fd, 0);
  const std::string handed = "0x1C0D 0x011B Click(2,3) 0x3B00";
  ASSERT_EQ(::write(fd, handed.data(), handed.size()), ssize_t(handed.size()));
  ::setenv("LB_KEYS", "F10", 1);      // inherited from further up; the handed keys win
  // StopKeyboard closes fd, and a memfd lives only as long as something refers to it; the
  // duplicate keeps the text readable afterwards.
  const int parent_copy = ::dup(fd);  // the parent's own descriptor of it
  ::setenv("LB_KEYS_FD", std::to_string(fd).c_str(), 1);
  StartKeyboard();
  ::unsetenv("LB_KEYS_FD");
  EXPECT_TRUE(Scripted());
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D});
  EXPECT_EQ(PeekKey(), std::nullopt) << "the next key is pressed only while the program waits";
  // Presses 0x011B without reading it, so that a key already out of the script but not consumed is
  // part of what must go back.
  Idle();
  EXPECT_EQ(PeekKey(), 0x011B);
  StopKeyboard();  // the end of the run
  char back[64] = {};
  // pread takes its own offset. The duplicate shares its file position with fd, which the write
  // above moved to the end.
  ASSERT_GT(::pread(parent_copy, back, sizeof back - 1, 0), 0);
  EXPECT_STREQ(back, "0x011B Click(2,3) 0x3B00") << "the pressed key and the rest go back";
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the run's own descriptor is closed";
  ::close(parent_copy);
}

TEST_F(KeyboardTest, AChildReadsOnInTheScriptAndTheParentGoesOnWithWhatItLeft) {
  SetScriptText("\"ab\" Enter Esc");
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1E61});
  std::vector<std::string> env;
  HandKeysToChild(env);
  ASSERT_EQ(env.size(), 1u);
  ASSERT_TRUE(env[0].starts_with("LB_KEYS_FD="));
  // "LB_KEYS_FD=" is 11 characters long; the rest is the descriptor's number.
  int fd = std::stoi(env[0].substr(11));
  char seen[64] = {};
  ASSERT_GT(::pread(fd, seen, sizeof seen - 1, 0), 0);
  // The parent has read "a" already, so the child gets "b", Enter and Esc, as key words.
  EXPECT_STREQ(seen, "0x3062 0x1C0D 0x011B");
  // The child read two of them.
  ASSERT_EQ(::ftruncate(fd, 0), 0);
  // Stands in for the child's end of run. Without the truncation the six bytes would only cover
  // the first word, and 0x1C0D and 0x011B would still follow.
  ASSERT_EQ(::pwrite(fd, "0x011B", 6, 0), 6);
  // The descriptor's text replaces the parent's own remainder: three keys went out, one comes
  // back.
  TakeKeysBack();
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
  EXPECT_EQ(ScriptRemaining(), 1u);
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x011B});
  EXPECT_THROW(ReadKey(), ScriptExhausted);

  // Without a script there is nothing to hand over.
  StartKeyboard();
  // The entry from the first hand-over must go, or the check for an empty list would see it.
  env.clear();
  HandKeysToChild(env);
  EXPECT_TRUE(env.empty());
}

TEST_F(KeyboardTest, IdleShouldLetTimePass) {
  // Idle needs a key left to press; with a used-up script it throws.
  SetScript({0x1C0D});
  auto before = clock::Now();
  Idle();
  auto after = clock::Now();
  int passed_ms =
      ((after.second - before.second) * 100 + after.hundredths - before.hundredths) * 10;
  EXPECT_GT(passed_ms, 0);
  EXPECT_EQ(clock::TotalPausedMs(), 0u);  // idling is no wait of the program's own
}

TEST_F(KeyboardTest, ThePressedKeyShouldBeInTheBiosBuffer) {
  SetScript({0x3B00});
  BiosData& b = mem().At<BiosData>(kBiosDataSeg);
  // Packed fields are compared as copies: a reference to one would be misaligned.
  auto empty = [&b] { return std::uint16_t(b.kbd_head) == std::uint16_t(b.kbd_tail); };
  EXPECT_TRUE(empty());
  Idle();
  EXPECT_FALSE(empty());
  EXPECT_EQ(std::uint16_t(b.kbd_buffer[0]), 0x3B00);
  ReadKey();
  EXPECT_TRUE(empty());
}

TEST(Keyboard, ClicksShouldReachTheMouseWhenTheScriptGetsThere) {
  // Makes its own machine instead of using the fixture, because the mouse has to be switched on in
  // the configuration.
  lb::testing::TempMachine with_mouse([](MachineConfig& c) { c.mouse = true; });
  video::SetTextMode(3, 80, 25);
  EXPECT_TRUE(mouse::Reset());
  SetScriptText("Click(5,7) Enter Click");
  int col = 0, row = 0;
  EXPECT_FALSE(mouse::ButtonPressed(col, row));  // not reached yet
  // Waiting for Enter passes Click(5,7) on the way, so the press is there once the key has been
  // returned.
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D});
  EXPECT_TRUE(mouse::ButtonPressed(col, row));
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 7);
  // Asking for a press consumes it, so the second question finds none.
  EXPECT_FALSE(mouse::ButtonPressed(col, row));
  // The last click is still delivered before the read gives up; without coordinates it lands on
  // column 1, row 1.
  EXPECT_THROW(ReadKey(), ScriptExhausted);  // a click is no key
  EXPECT_TRUE(mouse::ButtonPressed(col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
}

TEST_F(KeyboardTest, WithoutADriverClicksGoNowhere) {
  EXPECT_FALSE(mouse::Reset());
  SetScriptText("Click Enter");
  EXPECT_EQ(KeyPress{ReadKey()}, KeyPress{0x1C0D});
  int col = 0, row = 0;
  EXPECT_FALSE(mouse::ButtonPressed(col, row));
  // Limits are stored and read back even though no driver answers.
  mouse::SetLimits(0, 639, 0, 199);
  EXPECT_EQ(mouse::GetLimits().max_col, 639);
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(KeyboardTest, ShouldSnapshotTheScreenAtEachWait) {
  auto dir = m_.folder / "snaps";
  std::filesystem::create_directories(dir);
  // Numbering goes on behind the highest file found, so this run starts at 0008 and overwrites
  // nothing.
  std::ofstream(dir / "0007.txt") << "an earlier run\n";
  ::setenv("LB_SNAPSHOTS", dir.c_str(), 1);
  video::SetTextMode(3, 40, 25);
  video::PutCell(0, 0, video::Cell{0xCD, 0x1F});
  video::PutCell(0, 1, video::Cell{'A', 0x70});
  video::SetCursor(2, 3);
  SetScript({0x1C0D, 0x011B});
  // This wait writes 0008 and the first Idle below writes 0009. The second Idle and the last
  // ReadKey find Esc already pressed, so no new wait begins and 0010 must not appear.
  ReadKey();  // one wait, one snapshot
  EXPECT_FALSE(KeyAvailable());
  Idle();  // the next wait
  Idle();  // the same wait: no new snapshot
  ReadKey();
  EXPECT_FALSE(std::filesystem::exists(dir / "0010.txt"));
  ASSERT_TRUE(std::filesystem::exists(dir / "0008.txt"));
  ASSERT_TRUE(std::filesystem::exists(dir / "0009.txt"));
  std::string snap = ReadFile(dir / "0008.txt");
  std::istringstream lines(snap);
  std::string line;
  std::getline(lines, line);
  // Character 0xCD is written as UTF-8. The literal is split before "A" because A is a hex digit
  // and would be read as part of the \x90 escape. Two cells and 38 blanks make the 40 columns.
  EXPECT_EQ(line,
            "\xE2\x95\x90"
            "A" +
                std::string(38, ' '));
  // Skips the other 24 text rows; an empty line then parts the characters from the attributes.
  for (int r = 1; r < 25; ++r) std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line, "");
  std::getline(lines, line);
  // Two hex digits per cell: 1F and 70 as put above, then 07 for the 38 untouched cells.
  std::string attrs = "1F70";
  for (int i = 2; i < 40; ++i) attrs += "07";
  EXPECT_EQ(line, attrs);
  // The file counts the cursor from 1, so SetCursor(2, 3) shows as 3,4.
  EXPECT_NE(snap.find("\ncursor 3,4 shown\n"), std::string::npos);
}

}  // namespace
}  // namespace lb::platform::keyboard
