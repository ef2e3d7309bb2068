// A folder's README names each of its source files, and no file that is not there, so that
// it stays the map of the folder (`shell.h/.cpp` names both files).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace lb::testing {
namespace {

namespace fs = std::filesystem;

// The file names in backticks: "`a.h/.cpp`, `detail/b.h`" -> a.h, a.cpp, detail/b.h.
std::set<std::string> NamedFiles(const std::string& text) {
  std::set<std::string> out;
  // Group 1 is the path without extension, group 2 the extension, group 3 the optional second one.
  // Only word characters and slashes may stand in the path, so a name with a hyphen or a further
  // dot is not found.
  const std::regex quoted(R"(`([\w/]+)\.(h|cpp)(/\.cpp)?`)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out.insert(m[1].str() + "." + m[2].str());
    // For `shell.h/.cpp` group 3 matches, and shell.cpp joins shell.h.
    if (m[3].matched) out.insert(m[1].str() + ".cpp");
  }
  return out;
}

TEST(FolderReadmes, NamesAreReadAsTheyAreWritten) {
  EXPECT_EQ(NamedFiles("- `shell.h/.cpp` the loop; `commands.h`, `cmdtable.cpp` the table"),
            (std::set<std::string>{"shell.h", "shell.cpp", "commands.h", "cmdtable.cpp"}));
  EXPECT_EQ(NamedFiles("`detail/psp.h/.cpp` and `machine.cfg`, `lbdos`"),
            (std::set<std::string>{"detail/psp.h", "detail/psp.cpp"}));
}

TEST(FolderReadmes, EachNamesEveryFileOfItsFolder) {
  const fs::path root = LB_SOURCE_DIR;
  int readmes = 0;
  for (const auto& top : fs::directory_iterator(root)) {
    const fs::path readme = top.path() / "README.md";
    const std::string folder = top.path().filename().string();
    // Folders without a README are passed over, not reported.
    if (!top.is_directory() || folder.starts_with(".") || !fs::exists(readme)) continue;
    ++readmes;
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    const std::set<std::string> named = NamedFiles(text.str());
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // Relative to the top folder, since a README writes a nested file as `detail/psp.h`.
      const std::string file = fs::relative(entry.path(), top.path()).string();
      EXPECT_TRUE(named.contains(file)) << folder << "/README.md does not name " << file;
    }
    // The other direction: a name left behind after its file was moved or deleted fails here.
    for (const std::string& file : named)
      EXPECT_TRUE(fs::exists(top.path() / file)) << folder << "/README.md names " << file;
  }
  // Guards against passing without having checked anything, as with a wrong root folder.
  EXPECT_GE(readmes, 3) << "command/, platform/ and common/ have one";
}

}  // namespace
}  // namespace lb::testing
