// DIR on a used drive: a large folder listed whole and in order, and "bytes free" following
// what DOS writes and what is put on the drive from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;

class CommandDir : public CommandMachine {
 protected:
  // The figure of DIR's last line, "   246,919,168 bytes free".
  std::uint64_t BytesFree(const std::string& dir) const {
    auto r = OneLine("DIR " + dir);
    std::vector<std::string> lines = Lines(r.out);
    EXPECT_FALSE(lines.empty()) << r.out;
    if (lines.empty()) return 0;
    EXPECT_NE(lines.back().find(" bytes free"), std::string::npos) << r.out;
    std::string digits;
    for (char c : lines.back())
      if (c >= '0' && c <= '9') digits += c;
    return std::stoull(digits);
  }
  static std::uint64_t Clusters(std::uint64_t bytes) { return (bytes + kCluster - 1) / kCluster; }
  // C: is a fixed disk of 4 KiB clusters.
  static constexpr std::uint64_t kCluster = 4096;
};

TEST_F(CommandDir, AFolderOfThreeThousandFilesListsWholeInNameOrder) {
  // Made on the host in a shuffled order, some names in lower case, which DOS shows upper case.
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.%s", (i * 7919) % 3000, i % 3 ? "TXT" : "DAT");
    names.push_back(name);
  }
  std::mt19937 shuffle(22);
  std::shuffle(names.begin(), names.end(), shuffle);
  const fs::path big = m.Drive('C') / "BIG";
  fs::create_directories(big);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string host = names[i];
    if (i % 5 == 0) std::transform(host.begin(), host.end(), host.begin(), ::tolower);
    std::ofstream(big / host, std::ios::binary) << std::string(i % 100, 'x');
    total += i % 100;
  }

  auto r = OneLine("DIR C:\\BIG");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4 + 2 + names.size() + 2) << r.out.substr(0, 2000);
  EXPECT_EQ(lines[2], " Directory of C:\\BIG");
  EXPECT_TRUE(lines[4].starts_with(".  ")) << lines[4];
  EXPECT_TRUE(lines[5].starts_with(".. ")) << lines[5];
  std::vector<std::string> listed;
  for (std::size_t i = 6; i < 6 + names.size(); ++i) {
    std::string base = lines[i].substr(0, 8), ext = lines[i].substr(9, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    listed.push_back(base + "." + ext);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listed, names);
  std::string count = std::to_string(names.size() + 2) + " file(s)";
  EXPECT_NE(lines[lines.size() - 2].find(count), std::string::npos) << lines[lines.size() - 2];
  std::string grouped = std::to_string(total);
  for (std::size_t at = grouped.size(); at > 3; at -= 3) grouped.insert(at - 3, ",");
  EXPECT_NE(lines[lines.size() - 2].find(grouped + " bytes"), std::string::npos)
      << lines[lines.size() - 2];
}

TEST_F(CommandDir, BytesFreeFollowsWhatDosWritesAndWhatTheHostPutsOnTheDrive) {
  ASSERT_EQ(m.Lbdos({"env", "set", "LBCFG", "C:\\LB"}).status, 0);
  const std::uint64_t before = BytesFree("C:\\");

  // FOLDBACK S writes its stack into C:\LB\FOLDBACK.DAT through DOS.
  auto save = OneLine("FOLDBACK S");
  ASSERT_EQ(save.status, 0) << save.out << save.err;
  const fs::path data = m.Drive('C') / "LB" / "FOLDBACK.DAT";
  ASSERT_TRUE(fs::exists(data));
  const std::uint64_t written = BytesFree("C:\\");
  EXPECT_EQ(before - written, Clusters(fs::file_size(data)) * kCluster);

  // A file put into a folder from the host between runs is counted, and so is one removed.
  std::ofstream(m.Drive('C') / "DOS" / "HOST.TXT", std::ios::binary) << std::string(10000, 'h');
  EXPECT_EQ(written - BytesFree("C:\\"), Clusters(10000) * kCluster);
  fs::remove(m.Drive('C') / "DOS" / "HOST.TXT");
  EXPECT_EQ(BytesFree("C:\\"), written);

  // A new folder with a file, from the host: the folder's own cluster and the file's.
  fs::create_directories(m.Drive('C') / "NEW");
  std::ofstream(m.Drive('C') / "NEW" / "A.TXT", std::ios::binary) << std::string(5000, 'a');
  EXPECT_EQ(written - BytesFree("C:\\"), (1 + Clusters(5000)) * kCluster);
}

}  // namespace
}  // namespace lb::scenario
