#include "kit/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"

namespace lb::kit {
namespace {

// A key as the edit key table sees it: a bound command, or a typed character.
struct Key {
  Command command;
  KeyWord word;
};
Key Typed(char c) {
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
      if (outcome != LineEditOutcome::Editing) break;
    }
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
  EXPECT_EQ(s.cursor, 4u);
}

}  // namespace
}  // namespace lb::kit
