// What a module of the kit, of common/ or of a program changes while it runs lives in its
// registered state, so that kit::ResetModuleStates reaches all of it: a variable at namespace
// scope is a ModuleState, a name bound to a member of one, or a constant, and no function or
// class keeps a mutable static. COMMAND.COM (command/) stands on runtime/ and platform/ alone
// and hands its interpreter's state along instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lb::testing {
namespace {

namespace fs = std::filesystem;

// Kept outside any state on purpose, each for the reason above it.
struct Exception {
  const char* file;
  const char* name;
};
constexpr Exception kExceptions[] = {
    // Counts the window unit's starts over the process; a reset must never bring back a
    // number a handle of an earlier run holds.
    {"kit/window.cpp", "run_number"},
    // The list of states itself, made on the first state's join.
    {"kit/module_state.cpp", "joined"},
    // A name for the console's attribute, which the platform keeps; it holds nothing.
    {"kit/screen.h", "ActiveTextAttribute"},
};

// The name a line declares as a mutable variable, or "" when it declares none (a constant,
// a function, a type, a ModuleState, or a name bound to a member of a state).
std::string MutableVariable(const std::string& line, const std::set<std::string>& states) {
  static const std::regex kNotAVariable(
      R"(^(//|#|\}|namespace\b|using\b|struct\b|class\b|enum\b|union\b|template\b|typedef\b|)"
      R"(static_assert\b|constexpr\b|const\b|inline constexpr\b|inline const\b|extern const\b|)"
      R"(extern "C"|return\b|case\b|default:|public:|private:|protected:))");
  // A pointer to constants is itself a variable.
  static const std::regex kPointerToConst(R"(^const\s+[\w:<>]+\s*\*\s*(?!const\b)\w)");
  static const std::regex kStatic(R"(^\s*static\s+(?!constexpr\b|const\b|inline constexpr\b))");
  static const std::regex kDeclared(R"(^([^=({;]*?)\b(\w+)\s*(\[[^\]]*\])?\s*(=|\{|;))");
  static const std::regex kModuleState(R"(^(inline\s+)?(kit::)?ModuleState<)");
  static const std::regex kBoundToState(R"(&\s*\w+\s*=\s*(\w+)\.)");
  const bool at_namespace_scope = !line.empty() && line[0] != ' ' && line[0] != '\t';
  std::string text = line;
  if (std::regex_search(text, kStatic)) {
    text = std::regex_replace(text, std::regex(R"(^\s*static\s+)"), "");
  } else if (!at_namespace_scope || (std::regex_search(text, kNotAVariable) &&
                                     !std::regex_search(text, kPointerToConst))) {
    return "";
  }
  std::smatch m;
  if (!std::regex_search(text, m, kDeclared) ||
      m[1].str().find_first_not_of(' ') == std::string::npos)
    return "";
  if (m[2] == "operator" || std::regex_search(text, kModuleState)) return "";
  std::smatch bound;
  if (std::regex_search(text, bound, kBoundToState) && states.contains(bound[1].str())) return "";
  return m[2].str();
}

TEST(ModuleStates, TheRuleTellsStateFromOtherDeclarations) {
  const std::set<std::string> states = {"menu_unit", "frame_state"};
  const struct {
    const char* line;
    const char* mutable_name;
  } cases[] = {
      {"inline kit::ModuleState<FrameState> frame_state;", ""},
      {"inline ModuleState<MenuUnitState> menu_unit;", ""},
      {"kit::ModuleState<ExitState> exit_state;", ""},
      {"inline Command& MenuLastCommand = menu_unit.MenuLastCommand;", ""},
      {"std::array<ExitCodeRow, 4>& rows = frame_state.Rows;", ""},
      {"constexpr std::array<ExitCodeRow, 4> kNormalRows{{", ""},
      {"inline constexpr std::string_view kNoPath = \"No Path\";", ""},
      {"const ExitTable FrameExitTable{", ""},
      {"extern const ExitTable FrameExitTable;", ""},
      {"[[noreturn]] void ErrorExit(ExitKind kind);", ""},
      {"void SetRunErrorHandler(bool enable, RunErrorHandler hook) {", ""},
      {"struct FrameState {", ""},
      {"using KeyReader = KeyWord (*)();", ""},
      {"  int ScreenRows = 25;", ""},
      {"  const int row = video::CursorRow(), col = video::CursorCol();", ""},
      {"  static constexpr char kDigits[] = \"0123456789ABCDEF\";", ""},
      {"  static void Reset(void* state) { *this = State{}; }", ""},
      {"inline FrameState frame_state;", "frame_state"},
      {"ColorsState colors_state;", "colors_state"},
      {"std::array<ExitCodeRow, 4> drive_result_rows = kNormalRows;", "drive_result_rows"},
      {"unsigned run_number = 0;", "run_number"},
      {"const char* const kNames[] = {", ""},
      {"ConsoleAttribute& ConsoleAttribute::operator=(Attr a) {", ""},
      {"const ProgramDescriptor* running = &kNoProgram;", "running"},
      {"inline bool& Loose = other.Loose;", "Loose"},
      {"  static int calls = 0;", "calls"},
      {"  static std::vector<Entry> entries;", "entries"},
  };
  for (const auto& c : cases) EXPECT_EQ(MutableVariable(c.line, states), c.mutable_name) << c.line;
}

// The top folders of the programs in programs.list, but command/.
std::vector<std::string> ProgramFolders(const fs::path& root) {
  std::vector<std::string> out;
  std::ifstream in(root / "programs.list");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] < 'a' || line[0] > 'z') continue;
    std::istringstream fields(line);
    std::string program, folder;
    fields >> program >> folder;
    const std::string top = folder.substr(0, folder.find('/'));
    if (top != "command" && std::find(out.begin(), out.end(), top) == out.end()) out.push_back(top);
  }
  return out;
}

TEST(ModuleStates, EveryMutableVariableIsARegisteredState) {
  const fs::path root = LB_SOURCE_DIR;
  std::vector<std::string> folders = {"kit", "common"};
  for (const std::string& f : ProgramFolders(root)) folders.push_back(f);
  EXPECT_GE(folders.size(), 6u) << "kit, common and the program folders";

  std::vector<fs::path> files;
  for (const std::string& folder : folders)
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
  EXPECT_GT(files.size(), 100u);

  // The states first, so that a name bound to one is known wherever it stands.
  const std::regex state_declared(R"(^(inline\s+)?(kit::)?ModuleState<\w+>\s+(\w+);)");
  std::set<std::string> states;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, state_declared)) states.insert(m[3].str());
  }
  EXPECT_GT(states.size(), 40u);

  std::string wrong;
  for (const fs::path& file : files) {
    const std::string relative = fs::relative(file, root).string();
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string name = MutableVariable(line, states);
      if (name.empty()) continue;
      bool excepted = false;
      for (const Exception& e : kExceptions) excepted |= relative == e.file && name == e.name;
      if (!excepted) wrong += "\n  " + relative + ":" + std::to_string(n) + " " + name;
    }
  }
  EXPECT_TRUE(wrong.empty()) << "mutable variables outside a registered state:" << wrong;
}

}  // namespace
}  // namespace lb::testing
