/*
 * Splits command lines and expands batch lines by plain scans that keep no state. The trimming
 * functions return views into the caller's text, while the splitters return copies that outlive
 * it. For a batch line ExpandBatchLine comes first; SplitCommand then cuts the command word, and
 * InternalPrefix parts a command name from an argument run together with it.
 */
#include "command/parse.h"

#include <cctype>

namespace lb::command {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameText(std::string_view a, std::string_view b) {
  return Upper(a) == Upper(b);
}

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

CommandWord SplitCommand(std::string_view line) {
  line = TrimLeft(line);
  std::size_t end = 0;
  // A line that starts with one of these characters, such as /W, gives an empty word and stays
  // whole in rest.
  while (end < line.size() && !IsSeparator(line[end]) && line[end] != '/' && line[end] != '+' &&
         line[end] != '"')
    ++end;
  return {std::string(line.substr(0, end)), std::string(line.substr(end))};
}

std::size_t InternalPrefix(std::string_view word, std::string_view name) {
  // A word equal to the name gives 0 too, which keeps the read at name.size() in range. CD..
  // against CD gives 2, CDX gives 0.
  if (word.size() <= name.size() || !SameText(word.substr(0, name.size()), name)) return 0;
  char next = word[name.size()];
  return next == '\\' || next == '.' ? name.size() : 0;
}

std::string FirstArgument(std::string_view args) {
  while (!args.empty() && IsSeparator(args.front())) args.remove_prefix(1);
  // Only a blank or tab ends the argument: ",A;B C" gives A;B.
  std::size_t end = 0;
  while (end < args.size() && args[end] != ' ' && args[end] != '\t') ++end;
  return std::string(args.substr(0, end));
}

std::vector<std::string> SplitParams(std::string_view args) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && IsSeparator(args[i])) ++i;
    std::size_t j = i;
    while (j < args.size() && !IsSeparator(args[j])) ++j;
    // Runs of separators make no empty parameter: A,,B gives A and B.
    if (j > i) out.emplace_back(args.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& params, std::size_t shift,
    const std::function<std::optional<std::string>(std::string_view)>& var) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    if (i + 1 >= line.size()) break;  // a % at the end of the line
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      // With shift at 2, %1 reads params[3].
      std::size_t n = shift + std::size_t(next - '0');
      if (n < params.size()) out += params[n];
      ++i;
    } else {
      std::size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) continue;  // the lone % is dropped
      // The value is appended unscanned, so a % inside it stays.
      if (auto v = var(Upper(line.substr(i + 1, close - i - 1)))) out += *v;
      i = close;
    }
  }
  return out;
}

}  // namespace lb::command
