/*
 * Checks the key script language in both directions: Parse turns text into items, each a key, a
 * click with its cell or a diskette change, and Format writes items as text that Parse reads
 * again. Good input is compared with literal key words and with the module's own key table. Bad
 * input must throw std::invalid_argument with a message that points at the trouble. No machine is
 * set up, as parsing only looks at the text.
 */
#include "platform/keyscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/detail/key_words.h"

namespace lb::platform::keyscript {
namespace {

// Key words are compared as text so that a failure prints 1C0Dh instead of 7181.
std::string Hex(keyboard::KeyWord k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04Xh", k);
  return buf;
}

// The name is a whole script of one item, so names, modifiers and raw hex numbers all go through
// the same check.
struct NameCase {
  const char* name;
  keyboard::KeyWord key;
};

// BIOS key words: scan code in the high byte, character in the low byte.
constexpr NameCase kNames[] = {
    {"Enter", 0x1C0D},    {"Esc", 0x011B},       {"Tab", 0x0F09},        {"Shift-Tab", 0x0F00},
    {"BkSp", 0x0E08},     {"Space", 0x3920},     {"Up", 0x4800},         {"Down", 0x5000},
    {"Left", 0x4B00},     {"Right", 0x4D00},     {"Home", 0x4700},       {"End", 0x4F00},
    {"PgUp", 0x4900},     {"PgDn", 0x5100},      {"Ins", 0x5200},        {"Del", 0x5300},
    {"F1", 0x3B00},       {"F2", 0x3C00},        {"F3", 0x3D00},         {"F10", 0x4400},
    {"Shift-F1", 0x5400}, {"Shift-F10", 0x5D00}, {"Ctrl-F1", 0x5E00},    {"Ctrl-F10", 0x6700},
    {"Alt-F1", 0x6800},   {"Alt-F10", 0x7100},   {"Alt-X", 0x2D00},      {"Alt-A", 0x1E00},
    {"Alt-Z", 0x2C00},    {"Alt-1", 0x7800},     {"Alt-0", 0x8100},      {"Ctrl-A", 0x1E01},
    {"Ctrl-C", 0x2E03},   {"Ctrl-Z", 0x2C1A},    {"Ctrl-Break", 0x0000}, {"0x0100", 0x0100},
    {"0x1c0d", 0x1C0D},   {"enter", 0x1C0D},     {"alt-x", 0x2D00},      {"Ctrl-Left", 0x7300},
};

TEST(KeyScript, ShouldGiveBiosKeyWordForEveryName) {
  for (const auto& c : kNames) {
    auto items = Parse(c.name);
    // ASSERT, not EXPECT: the lines below index items[0], which must exist.
    ASSERT_EQ(items.size(), 1u) << c.name;
    EXPECT_EQ(Hex(items[0].key), Hex(c.key)) << c.name;
    EXPECT_FALSE(items[0].click) << c.name;
  }
}

// Goes through the module's table itself, so a key added there is covered without a new line in
// kNames.
TEST(KeyScript, ShouldKnowEveryNamedKeyOfTheTable) {
  for (const auto& k : keys::AllNamedKeys()) {
    auto items = Parse(std::string(k.name));
    ASSERT_EQ(items.size(), 1u) << k.name;
    EXPECT_EQ(items[0].key, k.key) << k.name;
  }
}

TEST(KeyScript, ShouldTypeQuotedTextWithScanCodes) {
  // A capital shares its letter's scan code: A is 0x1E41 where a is 0x1E61. Inside quotes a
  // backslash escapes a quote or another backslash. The é takes two bytes in UTF-8 but gives one
  // key, character 0x82 with scan code 0.
  auto items = Parse(R"("Ab 1?" Enter "\"\\" "é")");
  const keyboard::KeyWord expected[] = {0x1E41, 0x3062, 0x3920, 0x0231, 0x353F,
                                        0x1C0D, 0x2822, 0x2B5C, 0x0082};
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Hex(items[i].key), Hex(expected[i]));
}

TEST(KeyScript, ShouldSkipSeparatorsAndComments) {
  // The Enter inside the comment must not count, and the comment ends with its line, so Alt-X is
  // the third item and not the fourth.
  auto items = Parse("F2,Esc  # the rest is a comment, Enter\n\tAlt-X\r\n");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].key, 0x3C00);
  EXPECT_EQ(items[1].key, 0x011B);
  EXPECT_EQ(items[2].key, 0x2D00);
}

TEST(KeyScript, ShouldReadClicks) {
  // Case and blanks inside the parentheses don't matter, and a bare Click means column 1, row 1.
  auto items = Parse("Click Click(12,3) click( 4 , 5 ) Enter");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].click);
  EXPECT_EQ(items[0].col, 1);
  EXPECT_EQ(items[0].row, 1);
  EXPECT_TRUE(items[1].click);
  EXPECT_EQ(items[1].col, 12);
  EXPECT_EQ(items[1].row, 3);
  EXPECT_TRUE(items[2].click);
  EXPECT_EQ(items[2].col, 4);
  EXPECT_EQ(items[2].row, 5);
  EXPECT_FALSE(items[3].click);
}

TEST(KeyScript, ShouldReadDisketteChanges) {
  // Drive letters and labels come out in capitals, and the colon may be left out. A label left out
  // gives no value at all, which differs from NONE, where the label is set.
  auto items = Parse("Insert(A:) insert(b,work disk) Eject(A:) INSERT(a:,none) Enter");
  ASSERT_EQ(items.size(), 5u);
  const struct {
    char drive;
    bool insert;
    std::optional<std::string> label;
  } expected[] = {{'A', true, std::nullopt},
                  {'B', true, "WORK DISK"},
                  {'A', false, std::nullopt},
                  {'A', true, ""}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Stops before the dereferences below if an item holds no diskette change.
    ASSERT_TRUE(items[i].diskette) << i;
    EXPECT_EQ(items[i].diskette->drive, expected[i].drive) << i;
    EXPECT_EQ(items[i].diskette->insert, expected[i].insert) << i;
    EXPECT_EQ(items[i].diskette->label, expected[i].label) << i;
  }
  EXPECT_FALSE(items[4].diskette);
  EXPECT_EQ(items[4].key, 0x1C0D);
}

TEST(KeyScript, ShouldRefuseBadItemsNamingThem) {
  // The second member is a piece of the message that must appear in the error, not the whole of
  // it.
  struct Bad {
    const char* script;
    const char* named;
  };
  // Positions count from 1: "Enter " fills six characters, so Foo stands at 7. 0x10000 is one more
  // than a 16-bit key word holds, and TWELVE CHARS is one character too long for a label.
  const Bad bad[] = {
      {"Enter Foo", "'Foo' at character 7"},
      {"\"open", "unterminated"},
      {"0x10000", "'0x10000'"},
      {"0xZZ", "'0xZZ'"},
      {"Click(0,1)", "'Click(0,1)'"},
      {"Click(3)", "'Click(3)'"},
      {"Ctrl-1", "'Ctrl-1'"},
      {"Alt-", "'Alt-'"},
      {"F13", "'F13'"},
      {"\"\xE2\x82\xAC\"", "not on the PC's code page"},  // the euro sign
      {"Insert(AB:)", "'Insert(AB:)'"},
      {"Insert(1:)", "'Insert(1:)'"},
      {"Insert(A:", "'Insert(A:'"},
      {"Insert(A:,TWELVE CHARS)", "1 to 11 characters"},
      {"Insert(A:,A.B)", "is not a volume label"},
      {"Eject(A:,WORK)", "'Eject(A:,WORK)'"},
  };
  for (const auto& b : bad) {
    try {
      Parse(b.script);
      // Reached only if Parse did not throw. The failure is noted and the loop goes on, so one run
      // shows every script wrongly accepted.
      ADD_FAILURE() << "accepted " << b.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(b.named), std::string::npos)
          << b.script << " -> " << e.what();
    }
  }
}

TEST(KeyScript, FormatShouldGiveTheItemsBackThroughParse) {
  const std::vector<Item> items = Parse(
      "\"a\" Ctrl-Break Click(3,4) Enter Click Alt-X 0xFFFF Insert(a:,my disk) Eject(B) "
      "Insert(A:,NONE) Insert(B:)");
  const std::string text = Format(items);
  // Format writes one fixed form: keys as hex words, clicks with their cell, drives with a colon.
  // The text therefore differs from the input, and the round trip has to be judged on the items.
  EXPECT_EQ(text,
            "0x1E61 0x0000 Click(3,4) 0x1C0D Click(1,1) 0x2D00 0xFFFF Insert(A:,MY DISK) "
            "Eject(B:) Insert(A:,NONE) Insert(B:)");
  const std::vector<Item> again = Parse(text);
  ASSERT_EQ(again.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Ctrl-Break is key word 0x0000, so a zero key is a real key and must survive the trip like
    // the others.
    EXPECT_EQ(again[i].key, items[i].key) << i;
    EXPECT_EQ(again[i].click, items[i].click) << i;
    EXPECT_EQ(again[i].col, items[i].col) << i;
    EXPECT_EQ(again[i].row, items[i].row) << i;
    EXPECT_EQ(again[i].diskette.has_value(), items[i].diskette.has_value()) << i;
    // The EXPECT above doesn't stop the test when only one side has a change, so both are checked
    // before being dereferenced.
    if (items[i].diskette && again[i].diskette) {
      EXPECT_EQ(again[i].diskette->label, items[i].diskette->label) << i;
    }
  }
  EXPECT_EQ(Format({}), "");
}

TEST(KeyScript, NotationShouldNameTheKeys) {
  // Only looks for sample words in the help text, which leaves its wording free to change.
  auto help = Notation();
  for (const char* word :
       {"Enter", "Shift-Tab", "Alt-", "Ctrl-Break", "Click", "0x1C0D", "#", "Insert(", "Eject("})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace lb::platform::keyscript
