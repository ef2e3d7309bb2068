// The README stays true to the list of programs the build and the machine draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lb::scenario {
namespace {

struct ListedProgram {
  std::string executable, folder, dos_path;
};

std::vector<ListedProgram> ProgramList() {
  std::ifstream in(std::filesystem::path(LB_SOURCE_DIR) / "programs.list");
  std::vector<ListedProgram> list;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedProgram p;
    fields >> p.executable >> p.folder >> p.dos_path;
    list.push_back(p);
  }
  return list;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The row of the README's layout table that starts with the folder.
std::string LayoutRow(const std::string& folder) {
  std::ifstream in(std::filesystem::path(LB_SOURCE_DIR) / "README.md");
  const std::string start = "| `" + folder + "/` |";
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(start)) return line;
  return "";
}

TEST(Readme, LayoutTableNamesEveryListedProgramBesideItsFolder) {
  const std::vector<ListedProgram> list = ProgramList();
  ASSERT_FALSE(list.empty());
  for (const ListedProgram& p : list) {
    SCOPED_TRACE(p.executable);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(LB_SOURCE_DIR) / p.folder));
    const std::string row = LayoutRow(p.folder);
    ASSERT_FALSE(row.empty()) << "no layout row for " << p.folder << "/";
    // The program's name is its file's name on the machine.
    const std::string name = Upper(p.dos_path.substr(p.dos_path.rfind('\\') + 1));
    const std::string word = name.substr(0, name.find('.'));
    EXPECT_NE(Upper(row).find(word), std::string::npos) << row;
    EXPECT_EQ(word, Upper(p.executable));
  }
}

}  // namespace
}  // namespace lb::scenario
