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
    // A program folder inside a subsystem's: the folder of what they share has its row too.
    const std::string subsystem = std::filesystem::path(p.folder).parent_path().string();
    if (!subsystem.empty()) {
      EXPECT_FALSE(LayoutRow(subsystem).empty()) << "no layout row for " << subsystem << "/";
    }
  }
}

// The lines of the README's list of programs, "- NAME: what it does".
std::vector<std::string> ProgramLines() {
  std::ifstream in(std::filesystem::path(LB_SOURCE_DIR) / "README.md");
  std::vector<std::string> lines;
  bool in_list = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) in_list = line == "## The programs";
    if (in_list && line.starts_with("- ")) lines.push_back(line);
  }
  return lines;
}

TEST(Readme, ProgramListHasOneLineForEachBuiltProgramOfTheSet) {
  const std::vector<std::string> lines = ProgramLines();
  for (const ListedProgram& p : ProgramList()) {
    const std::filesystem::path main_file =
        std::filesystem::path(LB_SOURCE_DIR) / p.folder / (p.executable + "_main.cpp");
    if (!p.dos_path.starts_with("C:\\LB\\") || !std::filesystem::exists(main_file)) continue;
    const std::string start = "- " + Upper(p.executable) + ": ";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.starts_with(start); }),
              1)
        << "README's list of programs and " << p.executable;
  }
}

}  // namespace
}  // namespace lb::scenario
