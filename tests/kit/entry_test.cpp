/*
 * Checks picture-field editing at two levels. The first tests drive ApplyPictureKey directly on a
 * PictureEditState, with no machine or screen behind it; the later ones add fields to an
 * EntryScreen and let RunEntryScreen read scripted keys. There, hooks and validators note what
 * they saw in shared vectors, and the tests compare those notes with the returned command, the
 * bound variables and the screen cells. SetUp empties the vectors and TearDown frees the screen,
 * so a test has to build its own area, fields and key bindings before it runs the screen.
 */
#include "kit/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/strings.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

// The drive-and-directory picture of the make-directory prompt: a letter, two literals, then
// characters that are upper-cased.
const std::string kDirPicture = "A:\\" + std::string(12, '!');

// One step for ApplyPictureKey, which takes the bound command and the raw key word side by side.
// With cmd::None the word itself counts, as a character to be typed.
struct Key {
  Command command;
  KeyWord word;
};
// Turns a string into typed characters. The cast through std::uint8_t keeps a char above 127 from
// being sign-extended into the high byte of the key word.
std::vector<Key> Text(const std::string& s) {
  std::vector<Key> out;
  for (char c : s) out.push_back({cmd::None, KeyWord(std::uint8_t(c))});
  return out;
}
// Takes the left side by value, so a chain such as kIns + kRight + Text("x") grows a copy and
// leaves the shared constants as they are.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const std::vector<Key> kHome{{cmd::LineStart, keys::Home}};
const std::vector<Key> kEnd{{cmd::LineEnd, keys::End}};
const std::vector<Key> kLeft{{cmd::CharLeft, keys::Left}};
const std::vector<Key> kRight{{cmd::CharRight, keys::Right}};
const std::vector<Key> kBackSpace{{cmd::BackSpace, keys::BackSpace}};
const std::vector<Key> kDel{{cmd::DeleteChar, keys::Del}};
const std::vector<Key> kIns{{cmd::ToggleInsert, keys::Ins}};
const std::vector<Key> kDeleteToEnd{{cmd::DeleteToEnd, keys::CtrlEnd}};

TEST(KitPictureField, TextHoldsTheLiteralsAndBlanksInUnfilledPositions) {
  // The picture has 3 + 12 = 15 positions. An empty value leaves the letter blank, while the colon
  // and backslash are there from the start.
  EXPECT_EQ(PictureFieldText(kDirPicture, ""), " :\\" + std::string(12, ' '));
  EXPECT_EQ(PictureFieldText(kDirPicture, "C:\\DOS"), "C:\\DOS" + std::string(9, ' '));
  // The literals of the picture win over the value's characters in their positions.
  EXPECT_EQ(PictureFieldText("A:\\!!", "CXYZW"), "C:\\ZW");
  // Three positions take three characters; the rest of the value is dropped without an error.
  EXPECT_EQ(PictureFieldText("!!!", "TOOLONG"), "TOO");
}

// Each row starts from a fresh state, feeds its keys one by one and compares text, cursor and
// scroll offset at the end.
TEST(KitPictureField, EditsFromTables) {
  struct Case {
    const char* name;
    std::string picture, start;
    std::size_t width;
    std::vector<Key> keys;
    std::string text;  // trailing blanks left out
    // Both are zero-based indexes into the text: pos is the cursor, first the leftmost character
    // shown. In the scrolling row, nine characters put the cursor at 9, and a width of 5 then
    // shows positions 5 to 9, so first is 5.
    std::size_t pos, first;
  };
  // Cursor positions count the literals. Typing "c" fills position 0 and the cursor passes 1 and 2
  // to stand on 3. In the last row C goes to 0, X to 3 and Y to 4; the cursor cannot go further,
  // so Z replaces Y and the text is "C:\XZ".
  const std::vector<Case> cases{
      {"the letter skips the literals", kDirPicture, "", 15, Text("c"), "C:\\", 3, 0},
      {"typed literals after a skip are swallowed", kDirPicture, "", 15, Text("c:\\dos"), "C:\\DOS",
       6, 0},
      {"a literal typed later is data", kDirPicture, "", 15, Text("cdos\\x"), "C:\\DOS\\X", 8, 0},
      {"a digit is refused in the letter position", kDirPicture, "", 15, Text("1c"), "C:\\", 3, 0},
      {"overwrite is the start mode", kDirPicture, "C:\\DOS", 15, Text("d"), "D:\\DOS", 3, 0},
      {"insert shifts the rest of the run", kDirPicture, "C:\\DOS", 15, kIns + kRight + Text("x"),
       "C:\\XDOS", 4, 0},
      {"backspace takes out the character before", kDirPicture, "C:\\DOS", 15, kEnd + kBackSpace,
       "C:\\DO", 5, 0},
      {"backspace over literals reaches the letter", kDirPicture, "C:\\DOS", 15,
       kRight + kBackSpace, " :\\DOS", 0, 0},
      {"delete pulls the run left, not across literals", kDirPicture, "C:\\DOS", 15, kRight + kDel,
       "C:\\OS", 3, 0},
      {"delete to the end", kDirPicture, "C:\\DOS\\BIN", 15, kRight + kRight + kDeleteToEnd,
       "C:\\D", 4, 0},
      {"end goes after the last character", kDirPicture, "C:\\DOS", 15, kEnd, "C:\\DOS", 6, 0},
      {"left and home", kDirPicture, "C:\\DOS", 15, kEnd + kLeft + kLeft + kLeft + kLeft + kHome,
       "C:\\DOS", 0, 0},
      {"left from the first position after literals", kDirPicture, "C:\\DOS", 15, kRight + kLeft,
       "C:\\DOS", 0, 0},
      {"the field scrolls within its visible width", kDirPicture, "", 5, Text("c:\\abcdef"),
       "C:\\ABCDEF", 9, 5},
      {"typing in the last position stays there", "A:\\!!", "", 5, Text("cxyz"), "C:\\XZ", 4, 0},
  };
  for (const auto& c : cases) {
    PictureEditState s = StartPictureEdit(c.picture, c.start, c.width);
    // The result is not looked at here, since some rows contain keys that are refused on purpose,
    // such as the "1" before "c". What counts is that such a key leaves text and cursor alone.
    for (const Key& k : c.keys) ApplyPictureKey(s, k.command, k.word, c.width);
    // Blanks are stripped from a copy, because the size check below needs the state's own padded
    // text.
    std::string text = s.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_EQ(text, c.text) << c.name;
    // Inserting and deleting move characters within the picture; the text must neither grow nor
    // shrink.
    EXPECT_EQ(s.text.size(), c.picture.size()) << c.name;
    EXPECT_EQ(s.pos, c.pos) << c.name;
    EXPECT_EQ(s.first, c.first) << c.name;
  }
}

// Two ways of not taking a key are kept apart. NotEditing hands a command on to the screen, while
// Refused means the key has no command and is not acceptable data either.
TEST(KitPictureField, CommandsThatAreNotEditingGoToTheScreen) {
  PictureEditState s = StartPictureEdit(kDirPicture, "C:\\DOS", 15);
  for (Command c :
       {cmd::NextField, cmd::PrevField, cmd::EntryFinish, cmd::EntryAbandon, Command(35)}) {
    EXPECT_EQ(ApplyPictureKey(s, c, 0, 15), PictureKeyResult::NotEditing) << c;
  }
  EXPECT_EQ(ApplyPictureKey(s, cmd::None, keys::F5, 15), PictureKeyResult::Refused);
  // The cursor still stands on the letter position, since none of the calls before moved it, so a
  // digit is not accepted there.
  EXPECT_EQ(ApplyPictureKey(s, cmd::None, KeyWord('5'), 15), PictureKeyResult::Refused);
}

}  // namespace
}  // namespace lb::kit

namespace lb::kit::testing {
namespace {

// The make-directory prompt's layout on 80 x 25: the area is rows 10 to 14 inside a window,
// the prompt at area (2, 2) = screen (11, 3), the field at area (3, 2) = screen (12, 3).
constexpr int kFieldRow = 12, kFieldCol = 3;

// The hooks below capture nothing, so what they see is collected in these vectors. g_events mixes
// validator and hook calls in one list, which is what lets a test check their order.
std::vector<std::uint8_t> g_codes;
std::vector<std::string> g_messages;
std::vector<std::string> g_events;
std::vector<std::pair<std::string, Attr>> g_seen_field;  // field text and attribute at each key

// Records the error, then shows it the way a program would. Centring in 60 columns pads the
// message with blanks, so the short drive message wipes out the longer no-data message shown
// before it on row 15.
void RecordError(EntryScreen&, std::uint8_t code, std::string_view message) {
  g_codes.push_back(code);
  g_messages.emplace_back(message);
  g_events.push_back("error " + std::to_string(code));
  PutTextCentered(15, CenterInField(message, 60), 0x1F, Coords::Screen);
}

// Stands in for the entry screen's key reader. It records the field before waiting, so element n
// of g_seen_field shows the field after n keys have been handled, and element 0 shows it before
// the first key.
KeyWord WatchingReader() {
  std::string text;
  // GetCell counts rows and columns from 0 while the kField constants count from 1, hence the
  // subtractions.
  for (int c = kFieldCol; c < kFieldCol + 10; ++c)
    text.push_back(char(platform::video::GetCell(kFieldRow - 1, c - 1).ch));
  g_seen_field.emplace_back(text, platform::video::GetCell(kFieldRow - 1, kFieldCol - 1).attr);
  return WaitKeyWord();
}

// A validator in the style of the make-directory prompt. On refusal it fills in code and message,
// which the screen passes to the error hook; on success it leaves both alone. The event carries
// EntryLastCommand to show that the command is already set when validation runs.
bool ValidateDir(const EntryField& field, std::uint8_t& code, std::string& message) {
  g_events.push_back("validate " + std::to_string(EntryLastCommand));
  const std::string work = UpperString(StripBoth(field.Text()));
  // An untouched field is not empty text: the picture's literals remain, so " :\" followed by
  // blanks strips down to ":\". That has to count as no data too.
  if (work.empty() || work == ":\\" || work == ":") {
    code = 10;
    message = "No Data Specified. Hit <ESC> to Exit without Changes.";
    return false;
  }
  // The empty case has returned above, so reading work[0] is valid here. Only drive C is accepted.
  if (work[0] != 'C') {
    code = 14;
    message = "Drive specified does not exist.";
    return false;
  }
  return true;
}

class KitEntryScreen : public KitTest {
 protected:
  // The base class starts the machine and the kit first; the vectors are cleared afterwards so
  // that nothing from an earlier test is compared.
  void SetUp() override {
    KitTest::SetUp();
    g_codes.clear();
    g_messages.clear();
    g_events.clear();
    g_seen_field.clear();
  }
  void TearDown() override {
    // Fields take memory from the emulated heap, so they are given back before the base class
    // tears the machine down.
    FreeEntryScreen(screen);
    KitTest::TearDown();
  }
  // The make-directory screen: one trimmed field "A:\" + 76 x "!" in 75 columns.
  void SetUpDirScreen(std::string& dir) {
    PrepareEntryScreen(screen);
    SetEntryScreenArea(screen, Rect{2, 10, 79, 14}, false, 0x1F, 0x1F);
    ClearEntryScreenArea(screen);
    SetEntryErrorHook(screen, &RecordError);
    SetEntryPromptColor(0x1F);
    SetEntryEditingColor(0x0B);
    SetEntryValueColor(0x1F);
    // The trim setter takes no screen argument. It is on while the field is added and off again
    // before the screen runs, yet the stored value comes out trimmed, so the field keeps the
    // setting it was added with.
    SetEntryTrimOption(true);
    // The picture has 3 + 76 = 79 positions, matching the maximum length passed last, but only 75
    // are visible. The variable is bound by reference and is written when the screen stores the
    // field, so it must outlive the run.
    ASSERT_TRUE(AddPictureField(screen, "Please enter the Drive and Directory location . . .",
                                {2, 2}, "A:\\" + std::string(76, '!'), {3, 2}, 75, 0, &ValidateDir,
                                dir, 79));
    SetEntryTrimOption(false);
    // Enter normally goes to the next field. On a prompt with one field it has to finish the
    // screen instead.
    ASSERT_TRUE(BindEntryKey(keys::Enter, cmd::EntryFinish));
  }
  EntryScreen screen;
};

// Follows one field through two refusals and an acceptance. A refused value keeps the run going on
// the same field, so the script can correct it and press Enter again.
TEST_F(KitEntryScreen, DirectoryFieldUpperCasesKeepsLiteralsAndRefusesThroughValidation) {
  std::string dir;
  SetUpDirScreen(dir);
  EntryKeyReader = &WatchingReader;
  // After C++ and script escaping, the typed text is q, colon, one backslash, d, o, s. With the
  // three Enters, Home and c, that makes 11 keys, the number of snapshots expected below.
  Keys("Enter \"q:\\\\dos\" Enter Home \"c\" Enter");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryFinish);
  EXPECT_EQ(EntryLastCommand, cmd::EntryFinish);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(dir, "C:\\DOS");  // trimmed; the letter position takes the letter in capitals

  // The untouched field, then the refused drive, each through the hook with its own text.
  EXPECT_EQ(g_codes, (std::vector<std::uint8_t>{10, 14}));
  EXPECT_EQ(StripBoth(Text(15, 1, 80)), "Drive specified does not exist.");
  EXPECT_EQ(g_events, (std::vector<std::string>{"validate 43", "error 10", "validate 43",
                                                "error 14", "validate 43"}));

  // While editing: the literals were there from the start, every position upper-cased.
  ASSERT_EQ(g_seen_field.size(), 11u);
  // Indexes follow the script: 2 is after Enter and q, 7 after the six typed characters as well.
  // The typed colon and backslash fall on literals already there, so they add nothing.
  EXPECT_EQ(g_seen_field[0].first, " :\\       ");
  EXPECT_EQ(g_seen_field[0].second, 0x0B);
  EXPECT_EQ(g_seen_field[2].first, "Q:\\       ");
  EXPECT_EQ(g_seen_field[7].first, "Q:\\DOS    ");

  // Afterwards: prompt, field in the value colour, the cleared area.
  EXPECT_EQ(Text(11, 3, 20), "Please enter the Dri");
  EXPECT_EQ(AttrAt(11, 3), 0x1F);
  EXPECT_EQ(Text(kFieldRow, kFieldCol, 10), "C:\\DOS    ");
  EXPECT_EQ(AttrAt(kFieldRow, kFieldCol), 0x1F);
  EXPECT_EQ(CellAt(13, 50), (Cell{' ', 0x1F}));
  EXPECT_EQ(CellAt(10, 2), (Cell{' ', 0x1F}));
}

// Abandoning skips the validator and the store, even though a character has been typed.
TEST_F(KitEntryScreen, EscAbandonsWithoutValidatingOrStoring) {
  std::string dir = "C:\\OLD";
  SetUpDirScreen(dir);
  Keys("\"d\" Esc");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryAbandon);
  EXPECT_EQ(EntryLastCommand, cmd::EntryAbandon);
  EXPECT_EQ(dir, "C:\\OLD");
  EXPECT_TRUE(g_events.empty());
  // The field is drawn from the variable again; otherwise the typed D would still stand in place
  // of the C.
  EXPECT_EQ(Text(kFieldRow, kFieldCol, 7), "C:\\OLD ");
}

// Accepts whatever it is given and notes the field's index with the command that led to the check.
bool AcceptAll(const EntryField& f, std::uint8_t&, std::string&) {
  g_events.push_back("validate " + std::to_string(f.Index()) + " " +
                     std::to_string(EntryLastCommand));
  return true;
}

// One screen is run three times to cover leaving past the last field, before the first field, and
// by a command of the program's own.
TEST_F(KitEntryScreen, ProtectedFieldsAreShownAndSkippedAndEdgesLeaveTheScreen) {
  std::string first, second;
  std::uint8_t count = 7;
  PrepareEntryScreen(screen);
  SetEntryScreenArea(screen, Rect{1, 2, 80, 23}, true, 0x1F, 0x1F);
  ClearEntryScreenArea(screen);
  // With this mode, Down on the last field and Up on the first end the run instead of staying on
  // the screen.
  SetEntryEdgeMode(screen, 2);
  SetEntryPreEditHook(
      screen, [](EntryScreen& s) { g_events.push_back("pre " + std::to_string(s.current)); });
  SetEntryPostEditHook(
      screen, [](EntryScreen& s) { g_events.push_back("post " + std::to_string(s.current)); });
  SetEntryValueColor(0x1F);
  SetEntryEditingColor(0x70);
  SetEntryTrimOption(true);
  ASSERT_TRUE(
      AddPictureField(screen, " First ", {2, 2}, "!!!!!", {2, 10}, 0, 0, &AcceptAll, first, 5));
  SetEntryTrimOption(false);
  // Protection and right justification are also settings for fields added from here on, so they
  // are switched off again after the count field.
  SetEntryProtected(true);
  SetEntryRightJustify(true);
  ASSERT_TRUE(AddNumberField(screen, " Count ", {3, 2}, "!!!", {3, 10}, 0, 63, 0, count));
  SetEntryRightJustify(false);
  SetEntryProtected(false);
  SetEntryTrimOption(true);
  ASSERT_TRUE(
      AddPictureField(screen, " Second ", {4, 2}, "!!!!!", {4, 10}, 0, 0, &AcceptAll, second, 5));

  Keys("\"ab\" Down \"cd\" Down");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryPastLast);
  EXPECT_EQ(first, "AB");
  EXPECT_EQ(second, "CD");
  // The protected field keeps index 1, so the events go from 0 straight to 2. The same Down key
  // gives command 19 on the first field and 26 on the last: the move off the edge is worked out
  // before the validator is called.
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre 0", "validate 0 19", "post 0", "pre 2",
                                                "validate 2 26", "post 2"}));
  // Inside the frame: area row 3 is screen row 5; the count flush right in three columns.
  EXPECT_EQ(Text(5, 3, 11), " Count    7");
  EXPECT_EQ(AttrAt(5, 11), 0x1F);
  EXPECT_EQ(CharAt(2, 1), 0xC9);  // the area's frame

  // The same screen is run again with its fields and hooks in place; only the notes are cleared.
  g_events.clear();
  Keys("Up");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryBeforeFirst);
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre 0", "validate 0 27", "post 0"}));

  // A program's own command ends the screen after the field was checked and stored.
  ASSERT_TRUE(BindEntryKey(keys::F2, 35));
  g_events.clear();
  Keys("\"x\" F2");
  // The run starts at field index 2. Editing begins in overwrite mode on the first position, so x
  // turns the stored "CD" into "XD".
  EXPECT_EQ(RunEntryScreen(screen, 2, false), 35);
  EXPECT_EQ(second, "XD");
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre 2", "validate 2 35", "post 2"}));
}

// No maximum is passed here, so the limit comes from the ShortString<8> itself: "C:\ABCDEFGH" has
// 11 characters and the first 8 are stored.
TEST_F(KitEntryScreen, AShortStringIsCutAtItsMaximumAndFieldsGiveTheirMemoryBack) {
  // Taken before the first field is added, as the baseline that FreeEntryScreen must bring the
  // heap back to.
  const std::uint32_t free_before = runtime::TotalFreeHeap();
  runtime::ShortString<8> sub_path;
  PrepareEntryScreen(screen);
  SetEntryScreenArea(screen, Rect{1, 1, 80, 25}, false, 0x07, 0x07);
  SetEntryTrimOption(true);
  ASSERT_TRUE(AddPictureField(screen, "", {5, 1}, "A:\\" + std::string(20, '!'), {5, 1}, 0, 0,
                              nullptr, sub_path));
  EXPECT_LT(runtime::TotalFreeHeap(), free_before);
  BindEntryKey(keys::Enter, cmd::EntryFinish);
  Keys("\"c:\\\\abcdefgh\" Enter");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryFinish);
  EXPECT_EQ(sub_path.str(), "C:\\ABCDE");
  // Freed here to measure the heap. TearDown frees the same screen once more, so freeing an
  // already emptied screen has to work.
  FreeEntryScreen(screen);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

TEST_F(KitEntryScreen, AnEditableNumberIsCheckedAgainstItsRange) {
  int level = 5;
  PrepareEntryScreen(screen);
  SetEntryScreenArea(screen, Rect{1, 1, 80, 25}, false, 0x07, 0x07);
  SetEntryErrorHook(screen, &RecordError);
  ASSERT_TRUE(AddNumberField(screen, "Level ", {3, 1}, "!!", {3, 7}, 0, 63, 0, level));
  EXPECT_EQ(Text(3, 7, 2), "  ");  // nothing is drawn before the screen runs
  BindEntryKey(keys::Enter, cmd::EntryFinish);
  // 99 is out of range, and the x then leaves text that is no number. Each refusal keeps the field
  // open, so Home goes back to the start and 12 overwrites both positions. The variable is stored
  // only after the last Enter.
  Keys("\"99\" Enter \"x\" Enter Home \"12\" Enter");
  EXPECT_EQ(RunEntryScreen(screen, 0, false), cmd::EntryFinish);
  EXPECT_EQ(level, 12);
  EXPECT_EQ(g_codes,
            (std::vector<std::uint8_t>{entry_error::kNumberOutOfRange, entry_error::kNotANumber}));
  EXPECT_EQ(Text(3, 1, 8), "Level 12");
}

TEST_F(KitEntryScreen, TheKeyTableCanBeFull) {
  ASSERT_TRUE(BindEntryKey(keys::Enter, cmd::None));  // Enter's own binding goes
  // Consecutive key words are bound until one is refused. k then holds the refused word, so k - 1
  // is the last one that got in. Enter had to be unbound beforehand, or binding it below would be
  // a rebinding, which a full table still allows.
  KeyWord k = 0x1E61;
  while (BindEntryKey(k, 99)) ++k;
  EXPECT_EQ(KeyTableFreeRoom(KeyUnit::Entry), 0u);
  EXPECT_FALSE(BindEntryKey(keys::Enter, cmd::EntryFinish));
  EXPECT_TRUE(BindEntryKey(KeyWord(k - 1), cmd::EntryFinish));  // a bound key can be rebound
}

TEST_F(KitEntryScreen, TooManyFieldsEndsTheProgramWithCodeOneAfterTheHook) {
  // Fields are bound to variables by reference, so each needs a string of its own, including the
  // one that is refused.
  std::string values[kMaxEntryFields + 1];
  PrepareEntryScreen(screen);
  SetEntryScreenArea(screen, Rect{1, 1, 80, 25}, false, 0x07, 0x07);
  SetEntryErrorHook(screen, &RecordError);
  for (std::size_t i = 0; i < kMaxEntryFields; ++i) {
    ASSERT_TRUE(AddPictureField(screen, "", {1, 1}, "!", {1, 1}, 0, 0, nullptr, values[i], 1));
  }
  // Set to 0 first, so that the 1 checked below can only come from the halt. The halt arrives as a
  // thrown HaltSignal, which lets the test go on afterwards.
  runtime::ProgramExitCode = 0;
  EXPECT_THROW(
      AddPictureField(screen, "", {1, 1}, "!", {1, 1}, 0, 0, nullptr, values[kMaxEntryFields], 1),
      runtime::HaltSignal);
  EXPECT_EQ(runtime::ProgramExitCode, 1);
  // Just one error was recorded: the fields up to the limit were added silently, and the hook ran
  // before the halt.
  EXPECT_EQ(g_codes, (std::vector<std::uint8_t>{entry_error::kTooManyFields}));
  EXPECT_EQ(g_messages, (std::vector<std::string>{"Too many edit fields."}));
}

TEST_F(KitEntryScreen, LackOfMemoryWhileAddingOrRunningEndsTheProgramWithCodeOne) {
  std::string dir;
  PrepareEntryScreen(screen);
  SetEntryErrorHook(screen, &RecordError);
  // From here on the heap has nothing left to give, so adding the first field already fails.
  HeapTaken full;
  runtime::ProgramExitCode = 0;
  EXPECT_THROW(AddPictureField(screen, "", {1, 1}, "A:\\!!", {1, 1}, 0, 0, nullptr, dir, 5),
               runtime::HaltSignal);
  EXPECT_EQ(runtime::ProgramExitCode, 1);
  EXPECT_EQ(g_codes, (std::vector<std::uint8_t>{entry_error::kInsufficientMemory}));
  EXPECT_EQ(g_messages, (std::vector<std::string>{"Insufficient memory"}));
  // Leaves TearDown's FreeEntryScreen no field to work on after the failed addition.
  screen.fields.clear();
}

TEST_F(KitEntryScreen, LackOfMemoryWhenTheScreenRuns) {
  std::string dir;
  SetUpDirScreen(dir);
  // The heap is taken only after the field has been added. Running the screen needs memory of its
  // own, and this is the request that must fail.
  HeapTaken full;
  Keys("Enter");
  runtime::ProgramExitCode = 0;
  EXPECT_THROW(RunEntryScreen(screen, 0, false), runtime::HaltSignal);
  EXPECT_EQ(runtime::ProgramExitCode, 1);
  EXPECT_EQ(g_codes, (std::vector<std::uint8_t>{entry_error::kInsufficientMemory}));
}

}  // namespace
}  // namespace lb::kit::testing
