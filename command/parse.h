// Command lines taken apart: the command word and what follows it, batch parameters, and the
// % references of a batch line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb::command {

std::string Upper(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view Trim(std::string_view s);
bool SameText(std::string_view a, std::string_view b);  // letter case ignored

// Blank, tab, comma, semicolon and equals sign part the words of a command line, as DOS
// parts batch parameters.
bool IsSeparator(char c);

// Ctrl-Z: where the text of a text file ends.
inline constexpr char kCtrlZ = 0x1A;

struct CommandWord {
  std::string word;  // as typed
  std::string rest;  // everything after it, from the character that ended it
};
// The command word ends at a separator, or at / + " (so DIR/W and TRAILMAP+C:\X work).
CommandWord SplitCommand(std::string_view line);
// For an internal command word that runs on into its argument without a separator ("CD\",
// "CD..", "ECHO.", "MD\X"): the length of the command name at the front of `word` when the
// next character is \ or . ; 0 otherwise.
std::size_t InternalPrefix(std::string_view word, std::string_view name);

// The first argument of a command: after blanks and separators, up to the next blank.
std::string FirstArgument(std::string_view args);

// The words of `args` between separators (%1, %2, ...).
std::vector<std::string> SplitParams(std::string_view args);

// A batch line with its % references worked out: %% is %, %0 to %9 the parameters (after
// SHIFTs: params[shift + n], empty beyond them), %NAME% the variable's value (empty when it
// is not set); a % without a closing one is dropped.
std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& params,
                            std::size_t shift,
                            const std::function<std::optional<std::string>(std::string_view)>& var);

}  // namespace lb::command
