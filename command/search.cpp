/*
 * Turns a typed word into the full path of a runnable file. FindProgram checks the word's form,
 * then tries the current directory and, for a word without a path, the entries of PATH, stopping
 * at the first hit. One DirectorySearch is shared by the lookups of a call.
 */
#include "command/search.h"

#include "command/parse.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

constexpr const char* kRunnable[] = {"COM", "EXE", "BAT"};

// Whether a path names a plain file (not a directory or label).
bool IsPlainFile(const dos::DosPath& p, dos::DirectorySearch& search) {
  std::uint8_t a = 0;
  if (dos::GetFileAttributes(p, a, search) != dos::err::kNone) return false;
  return !(a & (dos::attr::kDirectory | dos::attr::kVolume));
}

}  // namespace

bool IsBatchFile(std::string_view dos_path) {
  return Upper(dos_path).ends_with(".BAT");
}

std::optional<std::string> FindProgram(std::string_view word_in, std::string_view path,
                                       std::string* gone) {
  const std::string word = Upper(word_in);
  if (word.empty() || word.find_first_of("*?") != std::string::npos) return std::nullopt;
  const std::size_t name_at = word.find_last_of("\\:") + 1;  // npos + 1 == 0
  // The search starts at the name, so the dots of ..\GO are not taken for an extension. A.B.C has
  // the extension B.C and is refused.
  const std::size_t dot = word.find('.', name_at);
  std::string base = word, ext;
  if (dot != std::string::npos) {
    base = word.substr(0, dot);
    ext = word.substr(dot + 1);
    bool runnable = false;
    for (const char* r : kRunnable) runnable = runnable || ext == r;
    if (!runnable) return std::nullopt;
  }
  // Each directory is parsed and resolved once for the names tried in it: a candidate is the
  // directory's path with the name put on, as parsing "DIR\NAME.EXT" gives it.
  dos::DirectorySearch search;
  const std::string file = base.substr(name_at);
  auto try_in = [&](const std::string& dir) -> std::optional<std::string> {
    std::string prefix = dir;
    // C: gets no backslash, which would turn that drive's current directory into its root.
    if (!prefix.empty() && !prefix.ends_with('\\') && !prefix.ends_with(':')) prefix += '\\';
    const std::string dir_text = prefix + base.substr(0, name_at);
    dos::DosPath where;
    if (dos::ParseDosPath(dir_text.empty() ? "." : dir_text, dos::PathUse::Directory, where) !=
        dos::err::kNone)
      return std::nullopt;
    where.bare_drive = false;
    for (const char* r : kRunnable) {
      // A typed extension leaves one of the three to try; without one, COM wins over EXE and EXE
      // over BAT within a directory.
      if (!ext.empty() && ext != r) continue;
      auto name = dos::CanonicalName(file + "." + r);
      if (!name) continue;
      dos::DosPath candidate = where;
      candidate.parts.push_back(std::move(*name));
      if (IsPlainFile(candidate, search)) return candidate.Text();
      // A later directory may still yield a program after this is filled, so gone counts only when
      // the result is nullopt, which is when RunExternal reads it.
      if (gone && gone->empty() && dos::GoneProgramOf(candidate, &search))
        *gone = Upper(prefix + base + "." + r);
    }
    return std::nullopt;
  };
  if (auto here = try_in("")) return here;
  if (name_at > 0) return std::nullopt;  // a path names one place only
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string_view::npos) end = path.size();
    std::string dir(Trim(path.substr(start, end - start)));
    // Empty entries, as in A;;B or an empty PATH, are skipped; try_in would take them for the
    // current directory, already searched.
    if (!dir.empty())
      if (auto found = try_in(dir)) return found;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace lb::command
