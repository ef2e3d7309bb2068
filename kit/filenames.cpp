#include "kit/filenames.h"

#include "kit/strings.h"

namespace lb::kit {

namespace {

bool IsSeparator(char c) {
  return c == ':' || c == '\\';
}

std::string ShortenComponent(std::string_view comp) {
  if (comp.find_first_not_of('.') == std::string_view::npos) return std::string(comp);  // . ..
  const std::size_t dot = comp.find('.');
  std::string name(comp.substr(0, dot).substr(0, 8));
  if (dot == std::string_view::npos) return name;
  std::string_view ext = comp.substr(dot + 1);
  ext = ext.substr(0, ext.find('.')).substr(0, 3);
  if (!ext.empty()) name += "." + std::string(ext);
  return name;
}

}  // namespace

std::string ShortenPathTo83(std::string_view path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    const char c = path[i];
    if (IsSeparator(c)) {
      if (!(c == '\\' && !out.empty() && out.back() == '\\')) out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < path.size() && !IsSeparator(path[j])) ++j;
    out += ShortenComponent(path.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string DirectoryPart(std::string_view path) {
  const std::size_t pos = path.find_last_of(":\\");
  if (pos == std::string_view::npos) return {};
  if (path[pos] == ':') return std::string(path.substr(0, pos + 1));
  if (pos == 0 || (pos == 2 && path[1] == ':')) return std::string(path.substr(0, pos + 1));
  return std::string(path.substr(0, pos));
}

std::string FileNamePart(std::string_view path) {
  const std::size_t pos = path.find_last_of(":\\");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string EnsureTrailingBackslash(std::string_view path) {
  std::string out(path);
  if (!out.empty() && !IsSeparator(out.back())) out += '\\';
  return out;
}

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  const std::size_t name_start = path.find_last_of(":\\") + 1;  // npos + 1 == 0
  std::size_t dot = path.find('.', name_start);
  std::string out(path.substr(0, dot));
  out += '.';
  out += ext;
  return out;
}

}  // namespace lb::kit
