#include "pathman/pathmodel.h"

#include <algorithm>
#include <vector>

#include "common/dirspec.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/filenames.h"
#include "kit/strings.h"

namespace lb::pathman {

namespace {

constexpr std::string_view kDelims = ";";

void LookUpMasterEnvironment() {
  common::FindMasterEnvironment(common::MasterEnvBlock);
  EnvFreeBytes = common::EnvironmentFreeBytes(common::MasterEnvBlock);
}

// One sub-path in its cleaned form, before the existence test: 8.3 components, no trailing
// ";" or "\", a drive with its root backslash. One-character entries stay as they are.
std::string CleanSubPath(std::string_view word) {
  std::string s = kit::ShortenPathTo83(word);
  if (s.size() > 1) {
    common::StripPathEnd(s);
    if (!s.empty() && s[0] != '\\' && s[0] != '.') s = FixDriveRoot(s);
  }
  return s;
}

// Form-only entries never touch a drive: root-relative ones, and floppies unless they are to
// be verified. "." entries are kept untested. The existence test leaves its normal form in s.
bool SubPathPasses(std::string& s) {
  bool floppy = s.size() >= 2 && (s[0] == 'A' || s[0] == 'B') && s[1] == ':';
  if ((floppy && !VerifyFloppies) || (!s.empty() && s[0] == '\\')) return common::IsValidDirSpec(s);
  if (!s.empty() && s[0] == '.') return true;
  return common::DirSpecExists(s);
}

bool IsDuplicate(const std::vector<std::string>& kept, const std::string& s) {
  return std::any_of(kept.begin(), kept.end(),
                     [&s](const std::string& k) { return kit::CompareStringsBytewise(k, s); });
}

// The kept sub-paths joined by ";". Only whole sub-paths go in: one that would carry the path
// past its 127 characters is dropped with all after it, so no half sub-path ever names a
// different directory.
std::string JoinWhole(std::vector<std::string>& kept) {
  std::string path;
  for (std::size_t j = 0; j < kept.size(); ++j) {
    std::size_t grown = path.size() + (j > 0 ? 1 : 0) + kept[j].size();
    if (grown > PathText::max_size()) {
      kept.resize(j);
      InvalidFound = true;
      break;
    }
    if (j > 0) path += ';';
    path += kept[j];
  }
  return path;
}

}  // namespace

void ReadActivePath() {
  LookUpMasterEnvironment();
  ActivePath = CutToWholeSubPaths(common::GetEnvVariable(common::MasterEnvBlock, "PATH"));
  if (common::MasterEnvBlock.Segment == 0) {
    common::Hooks.CloseMainWindows();
    common::ErrorExit(common::ExitKind::EnvReadFailed);
  }
}

void WriteActivePath() {
  common::HideCursorOnEntry();
  LookUpMasterEnvironment();
  if (ActivePath == kNoPath) ActivePath = std::string_view();
  if (!common::SetEnvVariable(common::MasterEnvBlock, "PATH", ActivePath)) {
    common::Hooks.CloseMainWindows();
    common::ErrorExit(common::ExitKind::EnvWriteFailed);
  }
  if (ActivePath.empty()) ActivePath = kNoPath;
  ReadActivePath();
  common::HideCursorOnExit();
}

void NormalizePath() {
  common::HideCursorOnEntry();
  DupFound = false;
  InvalidFound = false;
  if (ActivePath.empty()) ActivePath = kNoPath;
  SubPathCount = PathLength = LongestSubPath = 0;

  if (ActivePath == kNoPath) {
    if (!DeferEnvWrite) WriteActivePath();
    DeferEnvWrite = false;
    return;
  }

  for (PathText& entry : SubPathTable) entry = std::string_view();
  ActivePath = kit::UpperString(kit::StripBoth(ActivePath));
  const std::string text = ActivePath;
  const int words = kit::CountWords(text, kDelims);

  // The first occurrence of a sub-path wins; duplicates are found before the existence test
  // completes an entry, and are never tested themselves. Once the table is full, the sub-paths
  // that are not duplicates are dropped like invalid ones, untested.
  std::vector<std::string> kept;
  for (int i = 1; i <= words; ++i) {
    std::string s = CleanSubPath(kit::NthWord(i, text, kDelims));
    if (IsDuplicate(kept, s)) {
      DupFound = true;
      continue;
    }
    if (kept.size() == std::size_t(kSubPathSlots) || !SubPathPasses(s)) {
      InvalidFound = true;
      continue;
    }
    kept.push_back(std::move(s));
  }

  ActivePath = JoinWhole(kept);
  SubPathCount = std::uint8_t(kept.size());
  for (std::size_t j = 0; j < kept.size(); ++j) {
    SubPathTable[j + 1] = kept[j];
    LongestSubPath = std::max(LongestSubPath, std::uint8_t(kept[j].size()));
  }
  if (kept.empty()) ActivePath = kNoPath;
  PathLength = kept.empty() ? 0 : std::uint8_t(ActivePath.size());

  if (!DeferEnvWrite) WriteActivePath();
  DeferEnvWrite = false;
  common::HideCursorOnExit();
}

bool IsNoPath(std::string_view path) {
  return path.empty() || path == kNoPath;
}

bool RemovePathEntry(std::string& path, std::string_view entry) {
  if (IsNoPath(path)) return false;
  // Found by its place in the text, so nothing else of the path changes.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t stop = path.find(';', start);
    if (stop == std::string::npos) stop = path.size();
    if (std::string_view(path).substr(start, stop - start) == entry) {
      if (stop < path.size())
        path.erase(start, stop + 1 - start);  // with the ";" after it
      else if (start > 0)
        path.erase(start - 1, stop - start + 1);  // the last one: with the ";" before it
      else
        path = kNoPath;
      return true;
    }
    start = stop + 1;
  }
  return false;
}

std::string FixDriveRoot(std::string_view s) {
  std::string out(s);
  if (out.size() == 2 && out[1] == ':') {
    out += '\\';
  } else if (out.size() > 2 && out[1] == ':' && out[2] != '\\') {
    out.insert(2, 1, '\\');
  }
  return out;
}

bool EnvHasRoom(std::uint8_t n) {
  return EnvFreeBytes > std::int32_t(n);
}

std::uint8_t PathGrowth(std::string_view s) {
  return s.size() > ActivePath.size() ? std::uint8_t(s.size() - ActivePath.size()) : 0;
}

}  // namespace lb::pathman
