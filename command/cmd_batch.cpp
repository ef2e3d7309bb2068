// GOTO, SHIFT, IF and CALL: the batch file commands.
#include <cctype>

#include "command/batch.h"
#include "command/commands.h"
#include "command/messages.h"
#include "command/parse.h"
#include "platform/dos_drives.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

// Takes the next word of `text` (after blanks) off its front.
std::string NextWord(std::string_view& text) {
  text = TrimLeft(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  std::string word(text.substr(0, end));
  text.remove_prefix(end);
  return word;
}

// The condition of an IF, taken off the front of `text`; nullopt for bad syntax.
std::optional<bool> Condition(const Shell& shell, std::string_view& text) {
  std::string_view probe = text;
  std::string word = NextWord(probe);
  if (SameText(word, "ERRORLEVEL")) {
    std::string number = NextWord(probe);
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    text = probe;
    return shell.error_level >= std::stoul(number);
  }
  if (SameText(word, "EXIST")) {
    std::string spec = NextWord(probe);
    if (spec.empty()) return std::nullopt;
    text = probe;
    dos::FindRecord rec;
    return dos::FindFirst(spec, 0, rec) == dos::err::kNone;
  }
  // string1==string2, blanks allowed around the ==.
  std::string_view rest = TrimLeft(text);
  std::size_t eq = rest.find("==");
  if (eq == std::string_view::npos) return std::nullopt;
  std::string left(Trim(rest.substr(0, eq)));
  rest.remove_prefix(eq + 2);
  std::string right = NextWord(rest);
  if (left.find_first_of(" \t") != std::string::npos) return std::nullopt;
  text = rest;
  return left == right;
}

}  // namespace

void CmdGoto(Shell& shell, std::string_view args) {
  if (shell.batches.empty()) return;  // at the prompt GOTO does nothing
  if (!GotoLabel(shell.batches.back(), FirstArgument(args))) {
    SayError(msg::kLabelNotFound);
    EndAllBatches(shell);
  }
}

void CmdShift(Shell& shell, std::string_view) {
  if (!shell.batches.empty()) ++shell.batches.back().shift;
}

void CmdIf(Shell& shell, std::string_view args) {
  std::string_view text = args;
  std::string_view probe = text;
  bool negate = SameText(NextWord(probe), "NOT");
  if (negate) text = probe;
  auto holds = Condition(shell, text);
  if (!holds || Trim(text).empty()) {
    SayError(msg::kSyntaxError);
    return;
  }
  if (*holds != negate) RunLine(shell, text);
}

void CmdCall(Shell& shell, std::string_view args) {
  RunLine(shell, args, true);
}

}  // namespace lb::command
