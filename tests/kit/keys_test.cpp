/*
 * Checks the keyboard calls on scripted input, then the tables that turn key words into commands.
 * A key word holds the scan code in its high byte and the character in its low byte; ReadCharKey
 * hands an extended key out in two halves, while the waiting calls return it whole. Each KeyUnit
 * has a table of its own, and ReadCommand reads through a given reader until it has a command or
 * plain data. Scripted keys arrive only while the program idles, which several expectations rest
 * on.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/screen.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

using lb::testing::KeyPress;

class KeyboardTest : public testing::KitTest {};

// An extended key has no character, so the first read gives 0 and the next gives the scan code:
// 0x3C for F2, 0x48 for Up. A plain key such as a takes a single read.
TEST_F(KeyboardTest, ReadCharKeyGivesAnExtendedKeyInTwoHalves) {
  Keys("F2 \"a\" Up");
  EXPECT_EQ(ReadCharKey(), 0);
  EXPECT_TRUE(KeyIsWaiting());  // the scan code is pending
  EXPECT_EQ(ReadCharKey(), 0x3C);
  EXPECT_EQ(ReadCharKey(), 'a');
  EXPECT_EQ(ReadCharKey(), 0);
  EXPECT_EQ(ReadCharKey(), 0x48);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(KeyboardTest, WaitKeyWordDropsAPendingHalfAndReturnsWholeWords) {
  Keys("F3 Enter \"x\"");
  // Reads only the zero half of F3 and leaves its scan code pending. WaitKeyWord must throw that
  // half away, or it would be mistaken for the next key.
  EXPECT_EQ(ReadCharKey(), 0);
  EXPECT_EQ(KeyPress{WaitKeyWord()}, KeyPress{keys::Enter});
  EXPECT_EQ(KeyPress{WaitKeyWord()}, KeyPress{0x2D78});
}

TEST_F(KeyboardTest, WaitKeyOrButtonConsumesTheWholeKeyAndIgnoresClicks) {
  Keys("Click F9 \"q\"");
  EXPECT_EQ(KeyPress{WaitKeyOrButton()}, KeyPress{keys::F9});
  // No half of F9 is left over. The q is still in the script but does not count as waiting, since
  // nothing has idled to let it arrive.
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_EQ(ReadCharKey(), 'q');
}

TEST_F(KeyboardTest, CtrlBreakIsKeyWordZeroWithTheBreakCheckOff) {
  // With the check off, Ctrl-Break is an ordinary key whose word is 0. Read by halves, it gives 0
  // for the character and 0 again for the scan code.
  BreakCheckFlag = false;
  Keys("Ctrl-Break Ctrl-Break");
  EXPECT_EQ(KeyPress{WaitKeyWord()}, KeyPress{keys::CtrlBreak});
  EXPECT_EQ(ReadCharKey(), 0);  // no character, scan code 0
  EXPECT_EQ(ReadCharKey(), 0);
}

TEST_F(KeyboardTest, CtrlBreakWithTheBreakCheckOnEndsTheProgram) {
  // A freshly started kit has the check on. Ctrl-Break then never reaches the caller: the wait
  // halts with exit code 255.
  ASSERT_TRUE(BreakCheckFlag);
  Keys("Ctrl-Break");
  EXPECT_THROW(WaitKeyWord(), runtime::HaltSignal);
  EXPECT_EQ(runtime::ProgramExitCode, 255);
}

// A wait with no more scripted keys throws, so a test that reads one key too many fails instead of
// looping.
TEST_F(KeyboardTest, AWaitWithTheScriptUsedUpEndsInsteadOfHanging) {
  Keys("");
  EXPECT_THROW(WaitKeyWord(), platform::keyboard::ScriptExhausted);
}

// The waits give the DOS idle call until the key is there: the fixed clock moves on, with no
// wait of the program's own.
TEST_F(KeyboardTest, WaitsGiveTheIdleCallUntilAKeyArrives) {
  // Kept to show at the end that the waits did not pause. Ticks must advance through idling alone
  // while this total stays the same.
  const unsigned long paused = platform::clock::TotalPausedMs();
  for (auto wait : {&WaitKeyWord, &WaitKeyOrButton}) {
    Keys("\"a\"");
    const std::uint32_t before = platform::clock::Ticks();
    EXPECT_EQ(wait(), 0x1E61);
    EXPECT_GT(platform::clock::Ticks(), before);
  }
  Keys("\"b\"");
  const std::uint32_t before = platform::clock::Ticks();
  EXPECT_EQ(ReadCharKey(), 'b');
  EXPECT_GT(platform::clock::Ticks(), before);
  EXPECT_EQ(platform::clock::TotalPausedMs(), paused);
}

// Asks twice before reading, to show that the first question left the key in place.
TEST_F(KeyboardTest, KeyIsWaitingDoesNotConsume) {
  Keys("\"z\"");
  platform::keyboard::Idle();  // a scripted key arrives while the program idles
  EXPECT_TRUE(KeyIsWaiting());
  EXPECT_TRUE(KeyIsWaiting());
  EXPECT_EQ(ReadCharKey(), 'z');
}

class KeyTableTest : public testing::KitTest {};

TEST_F(KeyTableTest, TheUnitsStartWithTheKitsOwnBindings) {
  struct Case {
    KeyUnit unit;
    KeyWord key;
    Command command;
  };
  // Command 0 means the key is not bound, as for F2 in the last rows. Ctrl-Break has the same
  // command as Esc in the units where both are listed.
  const Case cases[] = {
      {KeyUnit::Menu, keys::Enter, 9},
      {KeyUnit::Menu, keys::Esc, 8},
      {KeyUnit::Menu, keys::CtrlBreak, 8},
      {KeyUnit::Menu, keys::Up, cmd::Up},
      {KeyUnit::Pick, keys::Enter, 9},
      {KeyUnit::Pick, keys::Esc, 8},
      {KeyUnit::Pick, keys::PgDn, cmd::PageDown},
      {KeyUnit::Edit, keys::Esc, 4},
      {KeyUnit::Edit, keys::CtrlBreak, 4},
      {KeyUnit::Edit, keys::Enter, cmd::EditAccept},
      {KeyUnit::Entry, keys::Esc, 44},
      {KeyUnit::Entry, keys::CtrlBreak, 44},
      {KeyUnit::Entry, keys::Down, cmd::NextField},
      {KeyUnit::Pick, keys::F2, 0},
      {KeyUnit::Entry, keys::F2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoundCommand(c.unit, c.key), c.command) << int(c.unit) << " " << c.key;
  }
}

// Binding to command 0 removes a key and fails if it was not bound. Removing F2 must not disturb
// F3, which was added after it.
TEST_F(KeyTableTest, ProgramsBindRebindAndRemoveKeys) {
  EXPECT_TRUE(BindPickKey(keys::F2, 16));
  EXPECT_TRUE(BindPickKey(keys::F3, 17));
  EXPECT_EQ(BoundCommand(KeyUnit::Pick, keys::F2), 16);
  EXPECT_TRUE(BindEntryKey(keys::Enter, 43));  // replaces next-field
  EXPECT_EQ(BoundCommand(KeyUnit::Entry, keys::Enter), 43);
  EXPECT_TRUE(BindPickKey(keys::F2, 0));
  EXPECT_EQ(BoundCommand(KeyUnit::Pick, keys::F2), 0);
  EXPECT_FALSE(BindPickKey(keys::F2, 0));  // nothing to remove
  EXPECT_EQ(BoundCommand(KeyUnit::Pick, keys::F3), 17);
  // Each unit has its own table.
  EXPECT_EQ(BoundCommand(KeyUnit::Edit, keys::F3), 0);
  EXPECT_TRUE(BindEditKey(keys::AltEsc, 4));
  EXPECT_EQ(BoundCommand(KeyUnit::Edit, keys::AltEsc), 4);
  EXPECT_EQ(BoundCommand(KeyUnit::Entry, keys::AltEsc), 0);
}

TEST_F(KeyTableTest, AFullTableRefusesNewBindingsButNotRebindingsOrRemovals) {
  const std::size_t room = KeyTableFreeRoom(KeyUnit::Entry);
  ASSERT_GT(room, 0u);
  std::vector<KeyWord> added;
  // Fills the table with single keys until no room is left. Each is expected to use up one unit of
  // room, so the number added must equal the room measured at the start.
  for (KeyWord k = 0x5400; KeyTableFreeRoom(KeyUnit::Entry) > 0; ++k) {
    ASSERT_TRUE(BindEntryKey(k, 35));
    added.push_back(k);
  }
  EXPECT_EQ(added.size(), room);
  EXPECT_FALSE(BindEntryKey(keys::F2, 35));
  EXPECT_EQ(BoundCommand(KeyUnit::Entry, keys::F2), 0);
  EXPECT_FALSE(BindKeySequence(KeyUnit::Entry, {keys::F4, keys::F5}, 36));
  EXPECT_TRUE(BindEntryKey(keys::Enter, 43));  // already bound: changes in place
  EXPECT_EQ(BoundCommand(KeyUnit::Entry, keys::Enter), 43);
  // Removing one entry gives its room back, and F2, refused a moment ago, now fits.
  EXPECT_TRUE(BindEntryKey(added.back(), 0));
  EXPECT_TRUE(BindEntryKey(keys::F2, 35));
  EXPECT_EQ(BoundCommand(KeyUnit::Entry, keys::F2), 35);
  // The other tables are not affected.
  EXPECT_TRUE(BindPickKey(keys::F2, 16));
}

TEST_F(KeyTableTest, SequencesOfKeysFormOneCommand) {
  // The low bytes are the control characters: 0x0B for Ctrl-K and 0x11 for Ctrl-Q.
  const KeyWord ctrl_k = 0x250B, ctrl_q = 0x1011;
  EXPECT_TRUE(BindKeySequence(KeyUnit::Menu, {ctrl_k, 0x3062 /* b */}, 77));
  EXPECT_TRUE(BindKeySequence(KeyUnit::Menu, {ctrl_q}, 78));
  // A sequence needs at least one key, and one of five keys is already too long.
  EXPECT_FALSE(BindKeySequence(KeyUnit::Menu, {}, 79));
  EXPECT_FALSE(BindKeySequence(KeyUnit::Menu, {1, 2, 3, 4, 5}, 79));
  // Four reads use up these six keys: Ctrl-K b gives 77, Ctrl-Q gives 78, x is data, and Ctrl-K c
  // matches nothing. The broken sequence returns 0 with the c as key, so its Ctrl-K is lost to the
  // caller.
  Keys("Ctrl-K \"b\" Ctrl-Q \"x\" Ctrl-K \"c\"");
  KeyWord key = 0;
  EXPECT_EQ(ReadCommand(KeyUnit::Menu, &WaitKeyWord, key), 77);
  EXPECT_EQ(key, 0x3062);
  EXPECT_EQ(ReadCommand(KeyUnit::Menu, &WaitKeyWord, key), 78);
  EXPECT_EQ(ReadCommand(KeyUnit::Menu, &WaitKeyWord, key), 0);  // data
  EXPECT_EQ(key, 0x2D78);
  EXPECT_EQ(ReadCommand(KeyUnit::Menu, &WaitKeyWord, key), 0);  // a broken sequence
  EXPECT_EQ(key, 0x2E63);
}

// The fixture has already started the kit once; a second start must undo what a program changed,
// both in the tables and in the reader pointer.
TEST_F(KeyTableTest, StartingTheKitPutsTheTablesAndReadersBack) {
  BindPickKey(keys::F2, 16);
  MenuKeyReader = [] { return keys::Esc; };
  StartMachine();
  EXPECT_EQ(BoundCommand(KeyUnit::Pick, keys::F2), 0);
  EXPECT_EQ(MenuKeyReader, &WaitKeyWord);
}

}  // namespace
}  // namespace lb::kit
