#include "common/propercase.h"

#include "kit/strings.h"

namespace lb::common {

namespace {

// The module's own names for its state.
bool& QuotedProperCase = proper_case_state.QuotedProperCase;
CharSet& WordDelims = proper_case_state.WordDelims;

using kit::LowerChar;
using kit::UpperChar;

// The kit's word functions take the delimiters as a list of characters.
std::string DelimList(const CharSet& set) {
  std::string list;
  list.reserve(set.count());
  for (std::size_t c = 0; c < set.size(); ++c)
    if (set[c]) list.push_back(char(c));
  return list;
}

std::size_t WordCount(std::string_view s, std::string_view delim_list) {
  return std::size_t(kit::CountWords(s, delim_list));
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string PlainPass(std::string_view s, const CharSet& delims) {
  std::string out(s);
  if (out.empty()) return out;
  out[0] = UpperChar(s[0]);
  for (std::size_t i = 1; i < s.size(); ++i) {
    char before = s[i - 1];
    if (delims[std::uint8_t(before)]) {
      out[i] = UpperChar(s[i]);
    } else if (IsAsciiLetter(before)) {
      out[i] = LowerChar(s[i]);
    }
  }
  return out;
}

// `delim_list` is WordDelims as a list, `count` the words of s.
std::string QuotedWordPass(std::string_view s, std::string_view delim_list, std::size_t count) {
  std::string rest(s), result;
  std::size_t counter = 0;
  do {
    ++counter;
    std::string word = kit::NthWord(1, rest, delim_list);
    std::size_t p = word.empty() ? std::string::npos : rest.find(word);
    if (word.empty() || p == std::string::npos) {
      result += rest;
      rest.clear();
      continue;
    }
    result += rest.substr(0, p);
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
      result += word.substr(1, word.size() - 2);
    } else {
      CharSet delims = WordDelims;
      delims.set(std::uint8_t('"'));
      result += PlainPass(word, delims);
    }
    rest.erase(0, p + word.size());
  } while (!(counter >= count && rest.empty()));
  return result.substr(0, 255);
}

}  // namespace

CharSet DefaultWordDelims() {
  CharSet set;
  set.set();
  for (int c = 'A'; c <= 'Z'; ++c) set.reset(std::size_t(c));
  for (int c = 'a'; c <= 'z'; ++c) set.reset(std::size_t(c));
  for (int c = '0'; c <= '9'; ++c) set.reset(std::size_t(c));
  set.reset(std::uint8_t('\''));
  set.reset(std::uint8_t('"'));
  return set;
}

void SetQuotedProperCase(bool flag) {
  QuotedProperCase = flag;
}

void AdjustWordDelims(std::uint8_t mode, const CharSet& chars) {
  if (mode == 0) WordDelims |= chars;
  if (mode == 1) WordDelims &= ~chars;
}

std::string ProperCase(std::string_view s) {
  if (!QuotedProperCase) return PlainPass(s, WordDelims);
  const std::string delim_list = DelimList(WordDelims);
  std::size_t count = WordCount(s, delim_list);
  if (count == 0) return std::string(s);  // the option waits for a call that finds a word
  std::string result = QuotedWordPass(s, delim_list, count);
  QuotedProperCase = false;
  WordDelims = DefaultWordDelims();
  return result;
}

}  // namespace lb::common
