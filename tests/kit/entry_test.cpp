#include "kit/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"

namespace lb::kit {
namespace {

// The drive-and-directory picture of the make-directory prompt: a letter, two literals, then
// characters that are upper-cased.
const std::string kDirPicture = "A:\\" + std::string(12, '!');

struct Key {
  Command command;
  KeyWord word;
};
std::vector<Key> Text(const std::string& s) {
  std::vector<Key> out;
  for (char c : s) out.push_back({cmd::None, KeyWord(std::uint8_t(c))});
  return out;
}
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
  EXPECT_EQ(PictureFieldText(kDirPicture, ""), " :\\" + std::string(12, ' '));
  EXPECT_EQ(PictureFieldText(kDirPicture, "C:\\DOS"), "C:\\DOS" + std::string(9, ' '));
  // The literals of the picture win over the value's characters in their positions.
  EXPECT_EQ(PictureFieldText("A:\\!!", "CXYZW"), "C:\\ZW");
  EXPECT_EQ(PictureFieldText("!!!", "TOOLONG"), "TOO");
}

TEST(KitPictureField, EditsFromTables) {
  struct Case {
    const char* name;
    std::string picture, start;
    std::size_t width;
    std::vector<Key> keys;
    std::string text;  // trailing blanks left out
    std::size_t pos, first;
  };
  const std::vector<Case> cases{
      {"the letter skips the literals", kDirPicture, "", 15, Text("c"), "c:\\", 3, 0},
      {"typed literals after a skip are swallowed", kDirPicture, "", 15, Text("c:\\dos"), "c:\\DOS",
       6, 0},
      {"a literal typed later is data", kDirPicture, "", 15, Text("cdos\\x"), "c:\\DOS\\X", 8, 0},
      {"a digit is refused in the letter position", kDirPicture, "", 15, Text("1c"), "c:\\", 3, 0},
      {"overwrite is the start mode", kDirPicture, "C:\\DOS", 15, Text("d"), "d:\\DOS", 3, 0},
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
       "c:\\ABCDEF", 9, 5},
      {"typing in the last position stays there", "A:\\!!", "", 5, Text("cxyz"), "c:\\XZ", 4, 0},
  };
  for (const auto& c : cases) {
    PictureEditState s = StartPictureEdit(c.picture, c.start, c.width);
    for (const Key& k : c.keys) ApplyPictureKey(s, k.command, k.word, c.width);
    std::string text = s.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(s.text.size(), c.picture.size()) << c.name;
    EXPECT_EQ(s.pos, c.pos) << c.name;
    EXPECT_EQ(s.first, c.first) << c.name;
  }
}

TEST(KitPictureField, CommandsThatAreNotEditingGoToTheScreen) {
  PictureEditState s = StartPictureEdit(kDirPicture, "C:\\DOS", 15);
  for (Command c :
       {cmd::NextField, cmd::PrevField, cmd::EntryFinish, cmd::EntryAbandon, Command(35)}) {
    EXPECT_EQ(ApplyPictureKey(s, c, 0, 15), PictureKeyResult::NotEditing) << c;
  }
  EXPECT_EQ(ApplyPictureKey(s, cmd::None, keys::F5, 15), PictureKeyResult::Refused);
  EXPECT_EQ(ApplyPictureKey(s, cmd::None, KeyWord('5'), 15), PictureKeyResult::Refused);
}

}  // namespace
}  // namespace lb::kit
