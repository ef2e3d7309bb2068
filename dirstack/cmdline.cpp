/*
 * Turns the first command-line parameter into the operation of the run in two passes: a coarse
 * check of its last character, then a match against a word table or a level digit. Both passes see
 * the parameter stripped and in upper case, so -s and -S are the same. The parser returns the
 * operation and leaves a level digit in SpecificLevel. A parameter that fails the coarse check
 * ends the run with the usage text.
 */
#include "dirstack/cmdline.h"

#include <string>
#include <string_view>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "dirstack/stackfile.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"

namespace lb::dirstack {

namespace {

// The module's own names for its state.
runtime::ShortString<255>& ReturnOptionWord = cmdline_state.ReturnOptionWord;

// The characters the early check lets through as an option's last one.
constexpr std::string_view kOptionEnds = "123456789DHOPRSV";
// One of these may stand before the option.
constexpr std::string_view kPrefixes = "!-/\\|";

constexpr std::string_view kUsage[] = {
    " FOLDBACK -option [Drive:\\Path]",
    "   Valid Directory Return Options are... ",
    "   \"r\" or \"R\"  to Restore Drive and Directory from Stored Data",
    "   \"s\" or \"S\"  to Save Drive and Directory Data",
    "   \"d\" or \"D\"  to Delete Saved Drive and Directory Data",
    "   \"o\" or \"O\"  restore Original Saved Drive and Directory Data",
    "   \"p\" or \"P\"  to invoke Prompt or \"Ask Me\" Mode",
    "   \"v\" or \"V\"  to View Saved Drive and Directory Data",
    "    #  [1..9]  restore to #th Saved Drive and Directory Data",
    "   Drive:\\Path OPTIONAL Change <DIR> after a successful save operation",
};

struct OptionWord {
  std::string_view word;
  std::uint8_t result;
};
constexpr OptionWord kWords[] = {
    {"?", state::Help}, {"H", state::Help},     {"HELP", state::Help},
    {"S", state::Save}, {"R", state::Restore},  {"D", state::Delete},
    {"V", state::View}, {"O", state::Original}, {"P", state::Prompt},
};

std::string FirstParameter() {
  return kit::UpperString(kit::StripBoth(runtime::CommandLineArgument(1)));
}

}  // namespace

// No parameter counts as P and passes. Otherwise the last character decides: HELP gets through by
// its P, and XS by its S, which the parser then turns down as Invalid.
void PrecheckReturnOption() {
  const int count = runtime::CommandLineArgumentCount();
  const std::string s = count == 0 ? std::string("P") : FirstParameter();
  if (s == "?" || count > 2) ShowReturnSyntax();
  if (s.empty() || kOptionEnds.find(s.back()) == std::string_view::npos) ShowReturnSyntax();
}

std::uint8_t ParseReturnOption() {
  std::string word = FirstParameter();
  // One prefix character goes at most: /S becomes S, but --S becomes -S, which no table entry
  // matches.
  if (!word.empty() && kPrefixes.find(word.front()) != std::string_view::npos) word.erase(0, 1);
  ReturnOptionWord = word;
  for (const OptionWord& w : kWords)
    if (word == w.word) return w.result;
  long level = 0;
  // The length is tested before the value, so 05 is Invalid although the number 5 is a level.
  if (word.size() == 1 && kit::ParseInteger(word, level) && level >= 1 && level <= MaxDirLevels) {
    SpecificLevel = std::uint8_t(level);
    return state::Specific;
  }
  return state::Invalid;
}

void ShowReturnSyntax() {
  common::DrawSeparatorLine();
  for (std::string_view line : kUsage) kit::ConsoleWriteLn(line);
  common::ErrorExit(common::ExitKind::UsageShown);
}

}  // namespace lb::dirstack
