/*
 * Tests the line editor at two levels. First, tables of keys run through StartLineEdit and
 * ApplyLineEditKey, which work on a LineEditState, so text, cursor, scroll and outcome are checked
 * without a screen. Then AskYesNo and EditLineAfterPrompt run on the test machine, with queued
 * keys as input and screen text, attributes and cursor as output. Some of their options are
 * variables such as EditVisibleWidth, which must be set before the call.
 */
#include "kit/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/window.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

// A key as the edit key table sees it: a bound command, or a typed character.
struct Key {
  Command command;
  KeyWord word;
};
Key Typed(char c) {
  // Through uint8_t first, so a character above 0x7F isn't sign-extended where char is signed:
  // 0x80 becomes 0x0080, and not 0xFF80.
  return {cmd::None, KeyWord(std::uint8_t(c))};
}
constexpr Key kLeft{cmd::CharLeft, keys::Left};
constexpr Key kRight{cmd::CharRight, keys::Right};
constexpr Key kHome{cmd::LineStart, keys::Home};
constexpr Key kEnd{cmd::LineEnd, keys::End};
constexpr Key kBackSpace{cmd::BackSpace, keys::BackSpace};
constexpr Key kDel{cmd::DeleteChar, keys::Del};
constexpr Key kIns{cmd::ToggleInsert, keys::Ins};
constexpr Key kWordLeft{cmd::WordLeft, keys::CtrlLeft};
constexpr Key kWordRight{cmd::WordRight, keys::CtrlRight};
constexpr Key kDeleteToEnd{cmd::DeleteToEnd, keys::CtrlEnd};
constexpr Key kEnter{cmd::EditAccept, keys::Enter};
constexpr Key kEsc{cmd::EditAbandon, keys::Esc};
// 22 stands for a command of the program's own, which ends the edit with EndedByCommand.
constexpr Key kF2{22, keys::F2};

std::vector<Key> Text(const std::string& s) {
  std::vector<Key> out;
  for (char c : s) out.push_back(Typed(c));
  return out;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of the table. cursor and first count from 0: cursor is a position in the text, and first
// is the leftmost character shown.
struct EditCase {
  const char* name;
  std::string start;
  LineEditOptions options;
  std::vector<Key> keys;
  std::string text;
  std::size_t cursor;
  std::size_t first;
  LineEditOutcome outcome;
};

LineEditOptions Opts(std::size_t max_len, std::size_t width, bool upper = false,
                     bool clear = false) {
  return {max_len, width, upper, clear};
}

TEST(KitLineEditor, EditsFromTables) {
  using O = LineEditOutcome;
  // The cursor starts after the text. In the scrolling case seven letters in a field of 5 put it
  // at 7, so the shown part starts at 7 - 5 + 1 = 3. In the maximum case D fills the fourth place,
  // E and F are refused, and the cursor stays at 3, the last position. In the words case it goes
  // from 13 to 8 and then 4.
  const std::vector<EditCase> cases{
      {"typing appends after the shown text", "C:\\", Opts(20, 20), Text("DOS"), "C:\\DOS", 6, 0,
       O::Editing},
      {"first key replaces when clearing", "OLD", Opts(20, 20, false, true), Text("new"), "new", 3,
       0, O::Editing},
      {"a first movement key keeps the text", "OLD", Opts(20, 20, false, true),
       std::vector<Key>{kHome} + Text("X"), "XOLD", 1, 0, O::Editing},
      {"upper-casing typed letters only", "abc", Opts(20, 20, true), Text("d;e"), "abcD;E", 6, 0,
       O::Editing},
      {"insert in the middle", "ACD", Opts(20, 20), std::vector<Key>{kHome, kRight} + Text("B"),
       "ABCD", 2, 0, O::Editing},
      {"overwrite after Ins", "ABCD", Opts(20, 20), std::vector<Key>{kHome, kIns} + Text("xy"),
       "xyCD", 2, 0, O::Editing},
      {"backspace and delete",
       "ABCD",
       Opts(20, 20),
       {kLeft, kBackSpace, kHome, kDel},
       "BD",
       0,
       0,
       O::Editing},
      {"backspace at the start does nothing",
       "AB",
       Opts(20, 20),
       {kHome, kBackSpace},
       "AB",
       0,
       0,
       O::Editing},
      {"delete to the end",
       "C:\\DOS;D:\\X",
       Opts(20, 20),
       {kHome, kRight, kRight, kRight, kDeleteToEnd},
       "C:\\",
       3,
       0,
       O::Editing},
      {"words",
       "ONE TWO THREE",
       Opts(20, 20),
       {kWordLeft, kWordLeft},
       "ONE TWO THREE",
       4,
       0,
       O::Editing},
      {"word right from the start",
       "ONE TWO",
       Opts(20, 20),
       {kHome, kWordRight},
       "ONE TWO",
       4,
       0,
       O::Editing},
      {"the maximum length refuses more", "ABC", Opts(4, 10), Text("DEF"), "ABCD", 3, 0,
       O::Editing},
      {"the cursor rests on the last position at the maximum",
       "ABCD",
       Opts(4, 10),
       {kEnd, kRight},
       "ABCD",
       3,
       0,
       O::Editing},
      {"a long text scrolls to keep the cursor shown", "", Opts(20, 5), Text("ABCDEFG"), "ABCDEFG",
       7, 3, O::Editing},
      {"home scrolls back", "ABCDEFG", Opts(20, 5), {kHome}, "ABCDEFG", 0, 0, O::Editing},
      {"control keys that are not bound are ignored",
       "AB",
       Opts(20, 20),
       {Key{cmd::None, 0x2E03}, Key{cmd::None, keys::F5}},
       "AB",
       2,
       0,
       O::Editing},
      {"Enter accepts", "AB", Opts(20, 20), Text("C") + std::vector<Key>{kEnter}, "ABC", 3, 0,
       O::Accepted},
      {"Esc abandons", "AB", Opts(20, 20), Text("C") + std::vector<Key>{kEsc}, "ABC", 3, 0,
       O::Abandoned},
      {"a program's command ends the edit",
       "AB",
       Opts(20, 20),
       {kF2},
       "AB",
       2,
       0,
       O::EndedByCommand},
  };
  for (const auto& c : cases) {
    LineEditState s = StartLineEdit(c.start, c.options);
    LineEditOutcome outcome = LineEditOutcome::Editing;
    for (const Key& k : c.keys) {
      outcome = ApplyLineEditKey(s, k.command, k.word, c.options);
      // Stops at the first key that ends the edit, so outcome is that key's and not a later one's.
      if (outcome != LineEditOutcome::Editing) break;
    }
    // After Esc the state still holds the changed text, "ABC"; keeping the old text is left to
    // EditLineAfterPrompt.
    EXPECT_EQ(s.text, c.text) << c.name;
    EXPECT_EQ(s.cursor, c.cursor) << c.name;
    EXPECT_EQ(s.first, c.first) << c.name;
    EXPECT_EQ(outcome, c.outcome) << c.name;
  }
}

TEST(KitLineEditor, StartsWithTheCursorAfterTheTextAndCutsToTheMaximum) {
  LineEditState s = StartLineEdit("C:\\AUTOEXEC.BAT", Opts(64, 10));
  EXPECT_EQ(s.cursor, 15u);
  EXPECT_EQ(s.first, 6u);
  s = StartLineEdit("ABCDEFGH", Opts(5, 10));
  EXPECT_EQ(s.text, "ABCDE");
  // Cut to five characters the text is full, so the cursor rests on the last one, at 4, and not
  // after it.
  EXPECT_EQ(s.cursor, 4u);
}

}  // namespace
}  // namespace lb::kit

namespace lb::kit::testing {
namespace {

// In these tests Text(row, column, length) reads the screen, where the Text of the key tables
// makes a list of typed keys.
class KitLineEditorOnScreen : public KitTest {};

TEST_F(KitLineEditorOnScreen, AskYesNoTakesItsDefaultOnEnter) {
  struct Case {
    const char* keys;
    char default_answer;
    bool answer;
  };
  // Enter and Esc both give the default, so Esc isn't a plain no. Letters count in either case,
  // and keys such as x and F5 are taken and ignored until y or n comes.
  const std::vector<Case> cases{
      {"Enter", 'Y', true},          {"Enter", 'N', false}, {"\"n\"", 'Y', false},
      {"\"Y\"", 'N', true},          {"Esc", 'Y', true},    {"Esc", 'N', false},
      {"\"x\" F5 \"y\"", 'N', true},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EXPECT_EQ(AskYesNo("Confirm Acceptance of Edit.", 20, 22, 0x1B, c.default_answer), c.answer)
        << c.keys << " default " << c.default_answer;
    EXPECT_EQ(KeysLeft(), 0u) << c.keys;
    const std::string shown = std::string("Confirm Acceptance of Edit. [") + c.default_answer + "]";
    EXPECT_EQ(Text(20, 22, int(shown.size())), shown);
    EXPECT_EQ(AttrAt(20, 22), 0x1B);
  }
}

TEST_F(KitLineEditorOnScreen, AskYesNoEchoesAndFollowsWindowCoordinates) {
  WindowHandle w;
  // Corners are given column first, (1,5) to (80,15), while AskYesNo and EditLineAfterPrompt take
  // the row first.
  ASSERT_TRUE(DefineTextWindow(w, 1, 5, 80, 15, true, true, true, 0x1F, 0x1F, 0x1F, ""));
  ASSERT_TRUE(ShowTextWindow(w));
  EditCoordsInWindow = true;
  EditEchoAnswer = true;
  EditHideCursorInPrompt = true;
  Keys("\"n\"");
  // The typed n is echoed as a capital after the default, which stays [Y].
  EXPECT_FALSE(AskYesNo("Do you wish to ReEdit the Path.", 2, 3, 0x1F, 'Y'));
  // window row 2, column 3 is screen row 7, column 4 (the frame takes a row and a column)
  EXPECT_EQ(Text(7, 4, 37), "Do you wish to ReEdit the Path. [Y] N");
  EXPECT_FALSE(platform::video::CursorVisible());
}

TEST_F(KitLineEditorOnScreen, EditsAfterThePromptAndStoresOnEnter) {
  EditUpperCaseInput = true;
  EditVisibleWidth = 20;
  std::string name = "C:\\AUTOEXEC.BAT";
  bool escaped = true;
  Keys("BkSp BkSp BkSp \"cfg\" Enter");
  // Hidden beforehand, so the visible cursor below must come from the editor.
  CursorHide();
  // The 12 characters of the prompt start at column 3, so the field runs from column 15 to 15 + 20
  // - 1 = 34.
  EditLineAfterPrompt("Edit File : ", 12, 3, 64, 0x1E, 0x70, 0x1C, escaped, name);
  EXPECT_TRUE(platform::video::CursorVisible());  // the editor shows its own cursor
  EXPECT_EQ(CursorRowOnScreen(), 12);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(name, "C:\\AUTOEXEC.CFG");
  EXPECT_EQ(EditLastCommand, cmd::EditAccept);
  EXPECT_EQ(Text(12, 3, 32), "Edit File : C:\\AUTOEXEC.CFG     ");
  EXPECT_EQ(AttrAt(12, 3), 0x1E);
  EXPECT_EQ(AttrAt(12, 15), 0x70);
  EXPECT_EQ(AttrAt(12, 34), 0x70);  // the last of the 20 field columns
  EXPECT_NE(AttrAt(12, 35), 0x70);
}

// A program's reader stands in for the keyboard in the editor and the yes/no question alike.
TEST_F(KitLineEditorOnScreen, KeysComeThroughTheReplaceableReader) {
  static std::vector<KeyWord> given;
  static std::size_t calls;
  given = {KeyWord('o'), KeyWord('k'), keys::Enter, KeyWord('n')};
  calls = 0;
  // at() throws if a fifth key is asked for, rather than reading past the end.
  EditKeyReader = [] { return given.at(calls++); };
  // An Esc waits on the keyboard as a decoy: read by mistake, it would abandon the edit, and it
  // must still be queued at the end.
  Keys("Esc");
  std::string text;
  bool escaped = true;
  EditLineAfterPrompt("> ", 5, 1, 10, 0x07, 0x70, 0x07, escaped, text);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(text, "ok");
  EXPECT_EQ(calls, 3u);
  EXPECT_FALSE(AskYesNo("Sure?", 6, 1, 0x07, 'Y'));
  EXPECT_EQ(calls, 4u);
  EXPECT_EQ(KeysLeft(), 1u);  // the keyboard was not read
}

TEST_F(KitLineEditorOnScreen, WindowCoordinatesPlaceTheEditLine) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, 1, 2, 80, 24, true, true, true, 0x1F, 0x1F, 0x1F, ""));
  ASSERT_TRUE(ShowTextWindow(w));
  EditCoordsInWindow = true;
  EditVisibleWidth = 76;
  std::string path = "C:\\DOS";
  bool escaped = false;
  Keys("Enter");
  EditLineAfterPrompt("", 10, 2, 127, 0x1F, 0x0B, 0x1F, escaped, path);
  // window row 10, column 2: screen row 12, column 3; 76 columns end at column 78
  EXPECT_EQ(Text(12, 3, 7), "C:\\DOS ");
  EXPECT_EQ(AttrAt(12, 3), 0x0B);
  EXPECT_EQ(AttrAt(12, 78), 0x0B);
  // Column 79 lies inside the frame but beyond the field, so it keeps the window's attribute.
  EXPECT_EQ(AttrAt(12, 79), 0x1F);
}

TEST_F(KitLineEditorOnScreen, AbandonKeepsTheTextAndProgramCommandsEndLikeEnter) {
  struct Case {
    const char* keys;
    bool escaped;
    Command last;
    const char* text;
  };
  BreakCheckFlag = false;  // Ctrl-Break then reaches the editor as a key
  ASSERT_TRUE(BindEditKey(keys::F2, 22));
  ASSERT_TRUE(BindEditKey(keys::AltEsc, cmd::EditAbandon));
  const std::vector<Case> cases{
      {"\"X\" Esc", true, cmd::EditAbandon, "C:\\DOS"},
      {"\"X\" Ctrl-Break", true, cmd::EditAbandon, "C:\\DOS"},
      {"\"X\" 0x0100", true, cmd::EditAbandon, "C:\\DOS"},
      {"\"X\" F2", false, 22, "C:\\DOSX"},
  };
  for (const auto& c : cases) {
    std::string text = "C:\\DOS";
    bool escaped = !c.escaped;
    Keys(c.keys);
    EditLineAfterPrompt("", 5, 2, 127, 0x07, 0x07, 0x07, escaped, text);
    EXPECT_EQ(escaped, c.escaped) << c.keys;
    EXPECT_EQ(EditLastCommand, c.last) << c.keys;
    // Abandoning drops the typed X and leaves the caller's string alone; F2 stores it, as Enter
    // would.
    EXPECT_EQ(text, c.text) << c.keys;
  }
}

TEST_F(KitLineEditorOnScreen, ClearOnFirstKeyAndControlCharactersAndTheRowEnd) {
  EditClearOnFirstKey = true;
  EditVisibleWidth = 76;
  std::string text = "\x19OLD";
  bool escaped = false;
  Keys("Enter");
  // The field starts at column 72 after the two-character prompt, leaving 9 columns of the 76
  // asked for before the row ends at 80.
  EditLineAfterPrompt("> ", 3, 70, 127, 0x07, 0x1F, 0x4E, escaped, text);
  EXPECT_EQ(AttrAt(3, 72), 0x4E);  // the control character in its own colour
  EXPECT_EQ(AttrAt(3, 73), 0x1F);
  EXPECT_EQ(AttrAt(3, 80), 0x1F);  // the field is cut at the row's end
  EXPECT_EQ(AttrAt(4, 1), 0x07);
  Keys("\"new\" Enter");
  // The text still comes from the call before, and the first typed letter clears it whole, control
  // character included.
  EditLineAfterPrompt("> ", 3, 70, 127, 0x07, 0x1F, 0x4E, escaped, text);
  EXPECT_EQ(text, "new");
}

}  // namespace
}  // namespace lb::kit::testing
