/*
 * Checks the capitalising of words in message texts by ProperCase. Two settings in
 * proper_case_state outlive a call: the quoted option, under which a quoted word keeps its case
 * and loses its quotes, and the set of word delimiters. A pass that finds a word uses up the
 * quoted option and puts the default delimiters back, so the order of calls matters.
 */
#include "common/propercase.h"

#include <gtest/gtest.h>

namespace lb::common {
namespace {

struct Case {
  bool quoted;
  const char* in;
  const char* out;
};

TEST(ProperCase, Examples) {
  // The quoted option also makes a quote inside a word start a new one: o"neil becomes O"Neil with
  // it and O"neil without. Quotes around a text that opens with a parenthesis stay, and its words
  // are capitalised as usual.
  const Case cases[] = {
      {false, "AB.CDE-FGH o'neil 3rd", "Ab.Cde-Fgh O'neil 3rd"},
      {false, "", ""},
      {false, "Cannot Remove Current <\"DIR\">", "Cannot Remove Current <\"Dir\">"},
      {true, "Cannot Remove Current <\"DIR\">", "Cannot Remove Current <DIR>"},
      {true, "... \"DOS\" Environment Variable. Check \"TRAILMAP\" or \"LBCFG\" Value",
       "... DOS Environment Variable. Check TRAILMAP Or LBCFG Value"},
      {true, "... Environment Variable Error and/or EXE File Not On Path",
       "... Environment Variable Error And/Or Exe File Not On Path"},
      {false, "... Environment Variable Error and/or EXE File Not On Path",
       "... Environment Variable Error And/Or Exe File Not On Path"},
      {true, "... Insufficient \"(or Allocation of)\" Stack Space Error",
       "... Insufficient \"(Or Allocation Of)\" Stack Space Error"},
      {true, "Multiple Errors during program operation",
       "Multiple Errors During Program Operation"},
      {true, "File not Open for Input", "File Not Open For Input"},
      {true, "  leading and trailing  ", "  Leading And Trailing  "},
      {true, "o\"neil \"KEEP\"", "O\"Neil KEEP"},
      {false, "o\"neil", "O\"neil"},
      {true, "\"\"", ""},
  };
  for (const Case& c : cases) {
    SetQuotedProperCase(c.quoted);
    EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
    EXPECT_FALSE(proper_case_state.QuotedProperCase) << c.in;
  }
}

TEST(ProperCase, QuotedOptionWaitsForAWord) {
  SetQuotedProperCase(true);
  // This text has no word, so the option stays set for the next call, which uses it up; the third
  // call then treats KEEP as an ordinary word.
  EXPECT_EQ(ProperCase("... !"), "... !");
  EXPECT_TRUE(proper_case_state.QuotedProperCase);
  EXPECT_EQ(ProperCase("\"KEEP\" this"), "KEEP This");
  EXPECT_FALSE(proper_case_state.QuotedProperCase);
  EXPECT_EQ(ProperCase("\"KEEP\" this"), "\"Keep\" This");
}

TEST(ProperCase, AdjustedDelimsLastUntilTheNextQuotedPass) {
  CharSet apostrophe;
  apostrophe.set(std::uint8_t('\''));
  AdjustWordDelims(0, apostrophe);
  EXPECT_EQ(ProperCase("o'neil"), "O'Neil");
  EXPECT_EQ(ProperCase("o'neil"), "O'Neil");
  // The pass after this still splits at the apostrophe and gives O'Neil; the defaults return only
  // at its end, so the following call gives O'neil.
  SetQuotedProperCase(true);
  EXPECT_EQ(ProperCase("o'neil"), "O'Neil");
  EXPECT_EQ(proper_case_state.WordDelims, DefaultWordDelims());
  EXPECT_EQ(ProperCase("o'neil"), "O'neil");
  // The apostrophe is not a default delimiter, and neither 1 nor 7 as the first argument adds it.
  AdjustWordDelims(1, apostrophe);
  AdjustWordDelims(7, apostrophe);
  EXPECT_EQ(proper_case_state.WordDelims, DefaultWordDelims());
}

}  // namespace
}  // namespace lb::common
