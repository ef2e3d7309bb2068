// The layers include only downward: platform < runtime < kit < common < the programs. A program
// folder includes another only where one program runs another's modules, as TMX (quickpath/)
// runs TRAILMAP's (pathman/). tools/ (the PC itself) stands beside them on platform/ alone;
// nothing but the tests includes tools/ or tests/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lb::testing {
namespace {

namespace fs = std::filesystem;

// Folders at the top of the tree that are no program's.
bool IsProgramFolder(const std::string& top) {
  for (const char* other : {"platform", "runtime", "kit", "common", "tools", "tests", "bench",
                            "docs", ".ci", ".git", ".cache"})
    if (top == other) return false;
  return !top.starts_with("build");
}

// Rank of a layer, programs highest; nothing for tools/, tests/ and bench/.
std::optional<int> Rank(const std::string& top) {
  const char* const order[] = {"platform", "runtime", "kit", "common"};
  for (int i = 0; i < 4; ++i)
    if (top == order[i]) return i;
  if (IsProgramFolder(top)) return 4;
  return std::nullopt;
}

// The program folders that build on another's modules: from, to.
constexpr std::pair<std::string_view, std::string_view> kProgramOnProgram[] = {
    {"quickpath", "pathman"},
};

// Whether a file in folder `from` may include a header of folder `to` (both top-level names).
bool MayInclude(const std::string& from, const std::string& to) {
  if (from == "tests" || from == "bench") return true;
  if (to == "tests" || to == "bench") return false;
  if (from == "tools") return to == "tools" || to == "platform";
  if (to == "tools") return false;
  std::optional<int> a = Rank(from), b = Rank(to);
  if (!a || !b || *b > *a) return false;
  if (IsProgramFolder(from) && IsProgramFolder(to) && from != to) {
    for (const auto& [user, used] : kProgramOnProgram)
      if (from == user && to == used) return true;
    return false;
  }
  return true;
}

// Program folders are all of one rank, so the rule also names the one pair of them that may.
TEST(Layers, RuleAllowsOnlyDownward) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"platform", "platform", true}, {"platform", "runtime", false}, {"runtime", "platform", true},
      {"runtime", "kit", false},      {"kit", "runtime", true},       {"kit", "common", false},
      {"common", "kit", true},        {"common", "pathman", false},   {"pathman", "common", true},
      {"quickpath", "pathman", true}, {"dirstack", "platform", true}, {"tools", "platform", true},
      {"tools", "runtime", false},    {"tools", "common", false},     {"platform", "tools", false},
      {"pathman", "tools", false},    {"kit", "tests", false},        {"tests", "pathman", true},
      {"pathman", "pathman", true},   {"dirstack", "pathman", false}, {"command", "pathman", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  EXPECT_FALSE(MayInclude("pathman", "quickpath"));  // TMX on TRAILMAP, never the other way
}

// The quoted includes of a file whose path starts with a folder: "kit/screen.h" -> "kit".
std::vector<std::pair<int, std::string>> IncludedFolders(const fs::path& file) {
  std::vector<std::pair<int, std::string>> out;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 1, "#") != 0) continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    std::size_t open = line.find('"', at);
    if (open == std::string::npos) continue;
    std::size_t close = line.find('"', open + 1);
    std::string header = line.substr(open + 1, close - open - 1);
    std::size_t slash = header.find('/');
    if (slash != std::string::npos) out.emplace_back(n, header.substr(0, slash));
  }
  return out;
}

TEST(Layers, NoFileIncludesALayerAboveIt) {
  const fs::path root = LB_SOURCE_DIR;
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& top : fs::directory_iterator(root)) {
    if (!top.is_directory()) continue;
    const std::string from = top.path().filename().string();
    if (from.starts_with(".") || from.starts_with("build")) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++files;
      for (const auto& [line, to] : IncludedFolders(entry.path()))
        if (fs::is_directory(root / to) && !MayInclude(from, to))
          wrong.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line) +
                          " includes " + to + "/");
    }
  }
  EXPECT_GT(files, 100);
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << "includes against the layers:" << list;
}

}  // namespace
}  // namespace lb::testing
