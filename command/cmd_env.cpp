// SET, PATH and PROMPT: the interpreter's environment.
#include "command/commands.h"
#include "command/environment.h"
#include "command/messages.h"
#include "command/parse.h"

namespace lb::command {

namespace {

// The text after the command word and the one separator that ended it.
std::string_view Argument(std::string_view args) {
  args = TrimLeft(args);
  // "=" is left for the caller to take off. Only the front is cut, so blanks at the end of a
  // prompt survive.
  if (!args.empty() && IsSeparator(args.front()) && args.front() != '=') args.remove_prefix(1);
  return args;
}

void Assign(std::string_view name, std::string_view value) {
  if (!env::Set(name, value)) SayError(msg::kOutOfEnvironment);
}

}  // namespace

void CmdSet(Shell&, std::string_view args) {
  std::string_view text = TrimLeft(args);
  if (Trim(text).empty()) {
    for (const auto& s : env::Strings()) Say(s);
    return;
  }
  // The first "=" splits: "foo=a=b" sets FOO to "a=b". The value keeps its letter case and blanks,
  // and an empty one removes the name.
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    SayError(msg::kSyntaxError);
    return;
  }
  std::string name = Upper(text.substr(0, eq));
  std::string_view value = text.substr(eq + 1);
  if (value.empty())
    env::Remove(name);
  else
    Assign(name, value);
}

void CmdPath(Shell&, std::string_view args) {
  std::string_view text = Trim(args);
  if (!text.empty() && text.front() == '=') text = Trim(text.substr(1));
  if (text.empty()) {
    // A PATH that is missing and one that is empty get the same answer.
    auto path = env::Get("PATH");
    Say(path && !path->empty() ? "PATH=" + *path : msg::kNoPath);
    return;
  }
  // A lone ";" removes the variable, while PATH with no text only shows it.
  if (text == ";") {
    env::Remove("PATH");
    return;
  }
  Assign("PATH", Upper(text));
}

void CmdPrompt(Shell&, std::string_view args) {
  std::string_view text = Argument(args);
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  if (Trim(text).empty())
    env::Remove("PROMPT");
  else
    Assign("PROMPT", text);
}

}  // namespace lb::command
